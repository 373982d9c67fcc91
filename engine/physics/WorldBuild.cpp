// Structural changes applied at a flush: colliders' shapes built, static colliders and bodies
// (re)built from their components, and the character movers' capsules.
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"

namespace eng::physics_detail {

namespace {

// Bullet damps by (1 - d)^dt per (sub-)step; this gives 1 / (1 + drag * dt) per engine step.
float DampingFor(float drag) {
    if (drag <= 0.0f) return 0.0f;
    const float step = Time::FixedStep;
    float d = 1.0f - std::pow(1.0f + drag * step, -1.0f / step);
    return std::clamp(d, 0.0f, 1.0f);
}

bool IsIdentity(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(q.w()) - 1.0f) < 1e-6f;
}

}  // namespace

void WorldImpl::BuildShape(ColliderRec* c, Vec3 scale) {
    ShapeDesc d;
    c->comp->Describe(d);
    const Vec3 s = glm::abs(scale);
    const float largest = std::max({s.x, s.y, s.z});
    switch (d.kind) {
        case ShapeDesc::Box: {
            Vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // A margin thinner than the box (Bullet's 0.04 would turn a thin piece inside out).
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            c->shape = std::move(box);
            break;
        }
        case ShapeDesc::Sphere:
            c->shape = std::make_unique<btSphereShape>(std::max(std::abs(d.radius) * largest, 1e-4f));
            break;
        case ShapeDesc::Capsule: {
            int axis = std::clamp(d.axis, 0, 2);
            float along = s[axis];
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::abs(d.radius) * across, 1e-4f);
            float h = std::max(std::abs(d.height) * along, 2.0f * r);
            float cylinder = h - 2.0f * r;
            if (axis == 0) c->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2) c->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else c->shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ShapeDesc::Hull: {
            if (!d.points || d.points->empty()) {
                Log::Line("physics: MeshCollider on %s has no points; it is a dot", c->owner->Path().c_str());
                c->shape = std::make_unique<btSphereShape>(1e-3f);
                break;
            }
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& p : *d.points) hull->addPoint(ToBt(p * scale), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            c->shape = std::move(hull);
            break;
        }
    }
    c->builtScale = scale;
    c->shapeDirty = false;
}

void WorldImpl::RemoveFromWorld(ColliderRec* c) {
    if (c->inWorld) world_.removeCollisionObject(&c->object);
    c->inWorld = false;
    RemoveStandalone(c);
}

void WorldImpl::AddToWorld(ColliderRec* c, int group, int flags) {
    c->object.setCollisionFlags(flags);
    c->group = group;
    const int layers = 1 << c->layer;
    c->object.setUserIndex2(MeetsOf(layers));
    world_.addCollisionObject(&c->object, FilterGroup(group, layers), FilterMask(group, layers));
    // Bullet never needs to move these: the world places them itself.
    c->object.forceActivationState(ISLAND_SLEEPING);
    c->inWorld = true;
}

void WorldImpl::AddStandalone(ColliderRec* c) {
    if (c->listIndex >= 0) return;
    c->listIndex = static_cast<int>(standalone_.size());
    standalone_.push_back(c);
}

void WorldImpl::RemoveStandalone(ColliderRec* c) { SwapRemove(standalone_, c); }

void WorldImpl::RebuildStandalone(ColliderRec* c) {
    RemoveFromWorld(c);
    SceneObject& o = *c->owner;
    Vec3 scale = o.LossyScale();
    if (c->shapeDirty || scale != c->builtScale) BuildShape(c, scale);
    c->trigger = c->comp->isTrigger_;
    c->layer = c->comp->layer_;
    c->local = btTransform(btQuaternion::getIdentity(), ToBt(c->comp->center_ * scale));
    btTransform pose = PoseOf(o) * c->local;
    c->object.setCollisionShape(c->shape.get());
    c->object.setWorldTransform(pose);
    c->object.setInterpolationWorldTransform(pose);
    const bool follows = c->mover != nullptr;
    int group = follows ? (c->trigger ? GTriggerMoving : GKinematic) : (c->trigger ? GTriggerStatic : GStatic);
    int flags = (follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT) |
                (c->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    AddToWorld(c, group, flags);
    c->mode = follows ? ColliderMode::ObjectFollower : ColliderMode::Static;
    c->stamp.Take(o);
    AddStandalone(c);
}

// A body is rebuilt in phases: taken out of the world with its colliders, its colliders placed
// and sorted (into the body's shape, or objects of their own that follow it), the shape put
// together, its motion set from the component, back into the world, and its followers placed.
void WorldImpl::RebuildBody(BodyRec* b) {
    Rigidbody& rb = *b->comp;
    btRigidBody* body = b->body.get();
    TakeOut(b);

    SceneObject& o = *b->owner;
    const Vec3 scale = o.LossyScale();
    const btTransform objectPose = PoseOf(o);
    // A kinematic body rebuilt mid-play (a collider switched on as the blade moves) stays where
    // the last step left it: this step still carries it to its object along the path it swept.
    const bool keepPath = b->built && b->kinematic && rb.kinematic_;
    const btTransform pose = keepPath ? btTransform(body->getWorldTransform()) : objectPose;
    const bool anySolid = PlaceColliders(b, scale, objectPose.inverse());
    SortColliders(b, anySolid);

    // A switch of trigger or layer leaves the shape as it was: the compound stays.
    std::unique_ptr<btCompoundShape> oldCompound;
    if (!CompoundStillFits(b)) oldCompound = std::move(b->compound);
    btCollisionShape* shape = AssembleShape(b);
    body->setCollisionShape(shape);
    body->setCenterOfMassTransform(pose);
    body->clearForces();
    SetMotion(b, shape);
    InsertBody(b);
    PlaceFollowers(b, pose);

    b->kinematic = rb.kinematic_;
    b->built = true;
    b->lastScale = scale;
    if (!keepPath) {
        b->stamp.Take(o);
        b->prevPose = pose;
        b->kinFrom = b->kinTo = pose;
        b->kinMoving = false;
    }
    // oldCompound goes here, after the body stopped pointing at it.
}

void WorldImpl::TakeOut(BodyRec* b) {
    if (b->inWorld) world_.removeRigidBody(b->body.get());
    b->inWorld = false;
    for (ColliderRec* c : b->colliders) RemoveFromWorld(c);
}

// Shapes at their objects' scales and poses relative to the body; true when any is solid.
bool WorldImpl::PlaceColliders(BodyRec* b, Vec3 scale, const btTransform& inverse) {
    SceneObject& o = *b->owner;
    bool anySolid = false;
    for (ColliderRec* c : b->colliders) {
        Vec3 cs = c->owner == &o ? scale : c->owner->LossyScale();
        if (c->shapeDirty || cs != c->builtScale) BuildShape(c, cs);
        c->trigger = c->comp->isTrigger_;
        c->layer = c->comp->layer_;
        btTransform colliderPose = PoseOf(*c->owner) * btTransform(btQuaternion::getIdentity(), ToBt(c->comp->center_ * cs));
        c->local = c->owner == &o ? btTransform(btQuaternion::getIdentity(), ToBt(c->comp->center_ * cs))
                                  : inverse * colliderPose;
        anySolid = anySolid || !c->trigger;
    }
    return anySolid;
}

// The body's shape holds its solid colliders; a body with none holds its triggers and has no
// contact response, unless its triggers sweep: those need objects of their own (their boxes
// cover the path).
void WorldImpl::SortColliders(BodyRec* b, bool anySolid) {
    const Rigidbody& rb = *b->comp;
    b->sweeps = rb.continuous_ || rb.kinematic_;
    b->triggerMode = !anySolid && !b->sweeps && !b->colliders.empty();
    b->inShape.clear();
    for (ColliderRec* c : b->colliders) {
        bool inShape = anySolid ? !c->trigger : b->triggerMode;
        c->mode = inShape ? ColliderMode::InBody : ColliderMode::BodyFollower;
        if (inShape) b->inShape.push_back(c);
    }
    b->hasFollowers = b->inShape.size() != b->colliders.size();
}

// The body's compound holds exactly the shapes that make it now, where they are now.
bool WorldImpl::CompoundStillFits(const BodyRec* b) const {
    const btCompoundShape* compound = b->compound.get();
    if (!compound || compound->getNumChildShapes() != static_cast<int>(b->inShape.size())) return false;
    if (b->inShape.size() == 1 && IsIdentity(b->inShape[0]->local)) return false;
    for (std::size_t i = 0; i < b->inShape.size(); ++i) {
        const int k = static_cast<int>(i);
        if (compound->getChildShape(k) != b->inShape[i]->shape.get()) return false;
        if (!(compound->getChildTransform(k) == b->inShape[i]->local)) return false;
    }
    return true;
}

// One collider at the body's origin is the body's shape itself; more make a compound (kept from
// the last build when it still fits).
btCollisionShape* WorldImpl::AssembleShape(BodyRec* b) {
    if (b->inShape.size() == 1 && IsIdentity(b->inShape[0]->local)) return b->inShape[0]->shape.get();
    if (b->inShape.empty()) return &emptyShape_;
    if (b->compound) return b->compound.get();
    b->compound = std::make_unique<btCompoundShape>(b->inShape.size() > 8, static_cast<int>(b->inShape.size()));
    for (ColliderRec* c : b->inShape) b->compound->addChildShape(c->local, c->shape.get());
    return b->compound.get();
}

// Mass, flags, velocities, freezes, damping and gravity from the component. Reads the body's
// state as last built (b->kinematic), so it runs before that is updated.
void WorldImpl::SetMotion(BodyRec* b, btCollisionShape* shape) {
    const Rigidbody& rb = *b->comp;
    btRigidBody* body = b->body.get();
    const bool kinematic = rb.kinematic_;
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        const float mass = std::max(rb.mass_, 1e-6f);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (shape != &emptyShape_) shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        if (!b->built || b->kinematic) {
            body->setLinearVelocity(ToBt(rb.velocity_));
            body->setAngularVelocity(ToBt(rb.angularVelocity_));
        }
    }
    if (b->triggerMode) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    body->updateInertiaTensor();

    const RigidbodyConstraints k = rb.constraints_;
    using RC = RigidbodyConstraints;
    body->setLinearFactor(btVector3(Any(k & RC::FreezePositionX) ? 0 : 1, Any(k & RC::FreezePositionY) ? 0 : 1,
                                    Any(k & RC::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3(Any(k & RC::FreezeRotationX) ? 0 : 1, Any(k & RC::FreezeRotationY) ? 0 : 1,
                                     Any(k & RC::FreezeRotationZ) ? 0 : 1));
    body->setDamping(DampingFor(rb.drag_), DampingFor(rb.angularDrag_));
    body->setSleepingThresholds(settings_.sleepLinearSpeed, settings_.sleepAngularSpeed);
    if (rb.useGravity_) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(world_.getGravity());
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

// Into the world under the group its shape and motion give it, awake.
void WorldImpl::InsertBody(BodyRec* b) {
    btRigidBody* body = b->body.get();
    const bool kinematic = b->comp->kinematic_;
    int group = b->triggerMode ? GTriggerMoving : b->inShape.empty() ? GInert : kinematic ? GKinematic : GDynamic;
    int layers = 0;
    for (const ColliderRec* c : b->inShape) layers |= 1 << c->layer;
    if (!layers) layers = 1;
    body->setUserIndex2(MeetsOf(layers));
    world_.addRigidBody(body, FilterGroup(group, layers), FilterMask(group, layers));
    if (kinematic) {
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
    }
    b->group = group;
    b->inWorld = true;
}

// Triggers outside the body's shape get objects of their own at the body's pose; a sweeping
// body's are stretched along the step's path (WorldStep.cpp, UpdateFollower).
void WorldImpl::PlaceFollowers(BodyRec* b, const btTransform& pose) {
    for (ColliderRec* c : b->colliders) {
        if (c->mode != ColliderMode::BodyFollower) continue;
        if (b->sweeps) {
            if (!c->sweep) {
                c->sweepSegment = std::make_unique<btConvexHullShape>();
                c->sweepSegment->addPoint(btVector3(0, 0, 0), false);
                c->sweepSegment->addPoint(btVector3(0, 0, 0), true);
                c->sweepSegment->setMargin(0);
            }
            c->sweep = std::make_unique<btMinkowskiSumShape>(c->shape.get(), c->sweepSegment.get());
            c->sweepSegment->getUnscaledPoints()[1].setValue(0, 0, 0);
            c->sweepSegment->recalcLocalAabb();
            c->object.setCollisionShape(c->sweep.get());
        } else {
            c->sweep.reset();
            c->object.setCollisionShape(c->shape.get());
        }
        btTransform at = pose * c->local;
        c->object.setWorldTransform(at);
        c->object.setInterpolationWorldTransform(at);
        AddToWorld(c, GTriggerMoving, btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
}

void WorldImpl::RebuildMover(MoverRec* m) {
    if (m->inWorld) world_.removeCollisionObject(&m->ghost);
    m->inWorld = false;
    CharacterMover& cm = *m->comp;
    Vec3 s = glm::abs(m->owner->LossyScale());
    float r = std::max(cm.radius_ * std::max(s.x, s.z), 1e-3f);
    float h = std::max(cm.height_ * s.y, 2.0f * r);
    if (!m->shape || r != m->builtRadius || h != m->builtHeight) {
        m->shape = std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
        m->builtRadius = r;
        m->builtHeight = h;
    }
    m->ghost.setCollisionShape(m->shape.get());
    btTransform t(btQuaternion::getIdentity(), ToBt(m->owner->Position() + cm.center_ * s));
    m->ghost.setWorldTransform(t);
    m->ghost.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    m->layer = cm.layer_;
    m->ghost.setUserIndex2(MeetsOf(1 << m->layer));
    world_.addCollisionObject(&m->ghost, FilterGroup(GMover, 1 << m->layer), FilterMask(GMover, 1 << m->layer));
    m->ghost.forceActivationState(ISLAND_SLEEPING);
    m->inWorld = true;
}

void WorldImpl::Flush() {
    if (!dirty_) return;
    // Colliders first: each finds its body (or none) anew; bodies they leave or join rebuild.
    for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
        ColliderRec* c = dirtyColliders_[i];
        c->dirty = false;
        if (!c->comp) continue;
        BodyRec* body = FindBodyFor(c->owner);
        if (body != c->body) {
            Detach(c);
            if (body) {
                RemoveFromWorld(c);
                c->body = body;
                body->colliders.push_back(c);
            }
        }
        c->mover = body ? nullptr : FindMoverFor(c->owner);
        if (c->body) MarkDirty(c->body);
        else RebuildStandalone(c);
    }
    dirtyColliders_.clear();
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
        BodyRec* b = dirtyBodies_[i];
        b->dirty = false;
        if (b->comp) RebuildBody(b);
    }
    dirtyBodies_.clear();
    for (MoverRec* m : dirtyMovers_) {
        m->dirty = false;
        if (m->comp) RebuildMover(m);
    }
    dirtyMovers_.clear();
    dirty_ = false;
}

}  // namespace eng::physics_detail
