// The physics step: objects moved by code carried to their bodies, pending forces, Bullet's
// step, poses written back, then the trigger pass and its delivery (WorldTriggers.cpp).
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace eng::physics_detail {

namespace {

using Clock = std::chrono::steady_clock;

// The pose a fraction f of the way from a to b: 0 gives a, 1 gives b, with the rotation turned
// along the shorter arc.
btTransform Slide(const btTransform& a, const btTransform& b, float f) {
    btTransform t;
    t.setOrigin(a.getOrigin().lerp(b.getOrigin(), f));
    t.setRotation(a.getRotation().slerp(b.getRotation(), f));
    return t;
}

}  // namespace

// Does the predictive work only for bodies with a continuous-collision threshold. The others still
// need their hit fraction put back to 1, or a fraction left from an earlier step would cut their
// motion short.
void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0.0f) createPredictiveContactsInternal(&body, 1, timeStep);
        else body->setHitFraction(1.0f);
    }
}

// What btCollisionWorld::updateAabbs does, box for box, in the same order.
void SteppedWorld::updateAabbs() {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        const bool swept = getDispatchInfo().m_useContinuous && o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                           !o->isStaticOrKinematicObject();
        // For a swept body Bullet joins the boxes at the world and interpolation poses. When the
        // two are equal byte for byte so are the boxes, and one getAabb is enough; any difference
        // takes Bullet's own path.
        if (!swept || std::memcmp(&o->getWorldTransform(), &o->getInterpolationWorldTransform(), sizeof(btTransform)) != 0) {
            updateSingleAabb(o);
            continue;
        }
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        lo -= threshold;
        hi += threshold;
        // A box too big is Bullet's to report.
        if ((hi - lo).length2() < btScalar(1e12)) m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), lo, hi, m_dispatcher1);
        else updateSingleAabb(o);
    }
}

void WorldImpl::ApplyPending(BodyRec* b, float dt) {
    Rigidbody& rb = *b->comp;
    const Vec3 zero(0.0f);
    // Leaves before activate, so forces that cancel out or were never given do not wake a sleeping
    // body.
    if (rb.pendingForce_ == zero && rb.pendingAcceleration_ == zero && rb.pendingTorque_ == zero &&
        rb.pendingAngularAcceleration_ == zero)
        return;
    btRigidBody* body = b->body.get();
    if (!b->kinematic) {
        // The whole step's push goes in at once, before the substeps. A force of 10 on mass 2 over
        // 0.02 s adds 0.1 to the velocity, an acceleration of 3 adds 0.06; the floor on mass
        // avoids a division by zero.
        Vec3 dv = rb.pendingForce_ * (dt / std::max(rb.mass_, 1e-6f)) + rb.pendingAcceleration_ * dt;
        body->setLinearVelocity(body->getLinearVelocity() + ToBt(dv) * body->getLinearFactor());
        btVector3 dw = body->getInvInertiaTensorWorld() * ToBt(rb.pendingTorque_ * dt) +
                       ToBt(rb.pendingAngularAcceleration_ * dt);
        body->setAngularVelocity(body->getAngularVelocity() + dw * body->getAngularFactor());
        body->activate(true);
    }
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingTorque_ = rb.pendingAngularAcceleration_ = zero;
}

void WorldImpl::PreStep(float dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyRec* b = bodies_[i];
        if (!b->built || !b->inWorld) continue;
        SceneObject& o = *b->owner;
        // PostStep takes the stamp after writing a pose, so a mismatch here means that something
        // else moved the object since.
        bool moved = !b->stamp.Matches(o);
        // The shape follows a new scale (a dynamic body starts again from its object's pose).
        if (moved && o.LossyScale() != b->lastScale) {
            RebuildBody(b);
            // Asked again because the rebuild may already have taken the object's new pose.
            moved = !b->stamp.Matches(o);
        }
        btRigidBody* body = b->body.get();
        if (b->kinematic) {
            // A moved kinematic body does not jump: Step slides it from kinFrom to kinTo over the
            // substeps. When it has not moved, kinTo is stale and kinMoving keeps it from being
            // used.
            b->kinFrom = body->getWorldTransform();
            b->kinMoving = moved;
            if (moved) {
                b->kinTo = PoseOf(o);
                b->stamp.Take(o);
            }
        } else {
            if (moved) {
                btTransform p = PoseOf(o);
                body->setWorldTransform(p);
                // A dynamic body moved by code is teleported. The interpolation pose and prevPose
                // go along, so neither its box nor its followers' sweep stretches across the jump;
                // its velocity stays.
                body->setInterpolationWorldTransform(p);
                body->activate(true);
                b->prevPose = p;
                b->stamp.Take(o);
            }
        }
    }
    // Forces, for the bodies that have some (a body not in play yet, or kinematic, keeps them).
    std::size_t kept = 0;
    for (BodyRec* b : forcesPending_) {
        if (!b->comp) {
            b->forcesQueued = false;
            continue;
        }
        if (!b->built || !b->inWorld || b->kinematic) {
            // Entries that must wait are packed to the front of the same list, with forcesQueued
            // still set so that ForcesPending does not add them twice.
            forcesPending_[kept++] = b;
            continue;
        }
        b->forcesQueued = false;
        ApplyPending(b, dt);
    }
    forcesPending_.resize(kept);
    for (std::size_t i = 0; i < standalone_.size(); ++i) {
        ColliderRec* c = standalone_[i];
        if (c->stamp.Matches(*c->owner)) continue;
        if (c->owner->LossyScale() != c->builtScale) {
            RebuildStandalone(c);
            continue;
        }
        c->stamp.Take(*c->owner);
        btTransform pose = PoseOf(*c->owner) * c->local;
        c->object.setWorldTransform(pose);
        world_.updateSingleAabb(&c->object);
    }
}

void WorldImpl::UpdateFollower(ColliderRec* c, const btTransform& bodyPose, const btTransform& bodyPrev, bool sweep) {
    btTransform now = bodyPose * c->local;
    if (sweep && c->sweep) {
        btTransform prev = bodyPrev * c->local;
        // Bullet's "Minkowski sum" shape is A - B: with B = {0, now - prev} (in the collider's
        // frame) it is the collider stretched back over the way it came.
        btVector3 travelled = now.getBasis().transpose() * (now.getOrigin() - prev.getOrigin());
        // The transposed basis turns the world offset into the collider's frame. Unrotated and
        // moved from x = 0 to x = 2, the second point is (2, 0, 0), and the shape at 2 minus 0 to
        // 2 covers x = 0 to 2. Only the shift is swept, not a turn.
        c->sweepSegment->getUnscaledPoints()[1] = travelled;
        // The point was written straight into the shape's array, so its cached box has to be
        // worked out again.
        c->sweepSegment->recalcLocalAabb();
    }
    c->object.setWorldTransform(now);
    world_.updateSingleAabb(&c->object);
}

void WorldImpl::PostStep() {
    int awake = 0;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyRec* b = bodies_[i];
        if (!b->inWorld) continue;
        btRigidBody* body = b->body.get();
        bool moved;
        if (b->kinematic) {
            moved = b->kinMoving;
        } else {
            // Objects of sleeping bodies are not written, and their stamps stay as they were.
            moved = body->isActive();
            if (moved) {
                ++awake;
                const btTransform& t = body->getWorldTransform();
                SceneObject& o = *b->owner;
                o.SetPosition(FromBt(t.getOrigin()));
                o.SetRotation(glm::normalize(FromBt(t.getRotation())));
                b->stamp.Take(o);
            }
        }
        if (b->hasFollowers) {
            const btTransform& pose = body->getWorldTransform();
            for (ColliderRec* c : b->colliders)
                if (c->mode == ColliderMode::BodyFollower && (moved || b->sweeps))
                    UpdateFollower(c, pose, b->prevPose, b->sweeps);
        }
    }
    for (MoverRec* m : movers_) {
        if (!m->inWorld) continue;
        Vec3 s = glm::abs(m->owner->LossyScale());
        // The ghost stays upright and its centre offset follows the scale but not the rotation:
        // centre (0, 1, 0) at scale 2 lies 2 above the position.
        m->ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(m->owner->Position() + m->comp->center_ * s)));
        world_.updateSingleAabb(&m->ghost);
    }
    // Bullet placed the active bodies' boxes before its last integration: bring them up to date
    // so that the pairs below are those of the poses the step ended with.
    world_.updateAabbs();
    stats_.awakeBodies = awake;
}

void WorldImpl::Step(float dt) {
    const Clock::time_point start = Clock::now();
    // Flush runs before FreeGraveyard because dirty lists and body shapes can still refer to
    // removed records until it has dealt with them.
    Flush();
    FreeGraveyard();
    PreStep(dt);
    const int n = settings_.subSteps;
    const float h = dt / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        for (BodyRec* b : bodies_)
            if (b->kinematic && b->kinMoving && b->inWorld)
                b->body->setWorldTransform(Slide(b->kinFrom, b->kinTo, static_cast<float>(k + 1) / static_cast<float>(n)));
        // With 0 as the maximum of substeps Bullet takes one step of h and carries no time over to
        // the next call.
        world_.stepSimulation(h, 0, h);
    }
    PostStep();
    ScanPairs();
    // Moved on only after PostStep has stretched the followers from the old pose and the pairs
    // have been scanned.
    for (BodyRec* b : bodies_)
        if (b->sweeps) b->prevPose = b->body->getWorldTransform();
    Deliver();
    stats_.bodies = static_cast<int>(bodies_.size());
    stats_.colliders = colliderCount_;
    stats_.triggerPairs = static_cast<int>(pairs_.size());
    stats_.pairTests = pairTests_;
    stats_.lastStepSeconds = std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace eng::physics_detail
