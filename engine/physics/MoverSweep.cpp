// The character mover's move: the capsule swept against solid colliders, sliding along what
// stops it, pushed out of what moved into it, and a probe for the ground below.
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace eng::physics_detail {

namespace {

// Move works on a local capsule position in three stages: sweep and slide along the displacement,
// push out of overlaps, then probe downward if no sweep met ground. Both callbacks share this
// filter, so the sweeps and the overlap test ignore the same objects, and each reduces many
// reported contacts to one: the nearest blocking hit or the deepest overlap. Only at the end are
// the object's position and the mover's results written.
bool IsSolidFor(const btBroadphaseProxy* proxy, const MoverRec* self) {
    if (!(proxy->m_collisionFilterGroup & SolidGroups)) return false;
    if (!(self->ghost.getUserIndex2() & LayersOf(proxy->m_collisionFilterGroup))) return false;   // a layer it passes
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The user pointer is read as a ColliderRec only under this kind, so the tag is tested before
    // the cast.
    if (static_cast<ProxyKind>(obj->getUserIndex()) == ProxyKind::Collider) {
        auto* c = static_cast<const ColliderRec*>(obj->getUserPointer());
        if (c->mover == self) return false;   // the mover's own colliders
    }
    return true;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const MoverRec* self, const btVector3& dir)
        : ClosestConvexResultCallback(from, to), self(self), dir(dir) {}
    const MoverRec* self;
    btVector3 dir;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return IsSolidFor(proxy, self); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Walking along (1, 0, 0) on a floor with normal (0, 1, 0) gives a dot of 0 and is
        // ignored; falling straight down gives -1 and counts. Without this, a floor being touched
        // could stop a sideways step.
        if (n.dot(dir) > -1e-4f) return 1;   // a surface being left or slid along
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const MoverRec* self = nullptr;
    btVector3 center{0, 0, 0};
    btVector3 push{0, 0, 0};
    btScalar deepest = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return IsSolidFor(proxy, self); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = cp.getDistance();
        if (d >= 0 || -d <= deepest) return 0;
        btVector3 n = cp.m_normalWorldOnB;
        if (n.dot(center - cp.m_positionWorldOnB) < 0) n = -n;   // out of the other shape, toward our centre
        deepest = -d;
        push = n;
        return 0;
    }
};

}  // namespace

CollisionFlags WorldImpl::Move(CharacterMover& cm, Vec3 displacement) {
    Flush();
    auto* m = static_cast<MoverRec*>(cm.handle_.record);
    if (!m->inWorld) RebuildMover(m);
    SceneObject& o = *m->owner;
    const Vec3 s = glm::abs(o.LossyScale());
    const Vec3 offset = cm.center_ * s;
    const Vec3 start = o.Position() + offset;
    btVector3 pos = ToBt(start);
    const float skin = std::max(cm.skinWidth_, 1e-4f);
    // A floor tilted by some angle has a normal whose y is that angle's cosine, so 45 degrees
    // gives about 0.707. The 89.9 cap keeps the threshold above zero, so a vertical wall never
    // counts as ground.
    const float walkable = std::cos(std::clamp(cm.slopeLimit_, 0.0f, 89.9f) * Deg2Rad);
    CollisionFlags flags = CollisionFlags::None;
    btCapsuleShape* shape = m->shape.get();

    auto sweep = [&](const btVector3& from, const btVector3& to, btVector3& normal, float& fraction) {
        // Normalizing needs from and to apart: the loop stops at tiny lengths, and the ground
        // probe has a minimum length.
        btVector3 dir = (to - from).normalized();
        SweepCallback cb(from, to, m, dir);
        world_.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb, 0);
        if (!cb.hasHit()) return false;
        normal = cb.m_hitNormalWorld.normalized();
        fraction = cb.m_closestHitFraction;
        return true;
    };

    btVector3 remaining = ToBt(displacement);
    // Displacement still left after four rounds is dropped.
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float length = remaining.length();
        if (length < 1e-6f) break;
        const btVector3 dir = remaining / length;
        btVector3 normal;
        float fraction;
        if (!sweep(pos, pos + remaining, normal, fraction)) {
            pos += remaining;
            break;
        }
        // With length 1, fraction 0.5 and skin 0.02 it travels 0.48 and leaves 0.52 to slide; a
        // hit nearer than the skin gives 0, not a step back.
        const float travel = std::max(0.0f, fraction * length - skin);
        pos += dir * travel;
        if (normal.y() >= walkable) flags = flags | CollisionFlags::Below;
        else if (normal.y() <= -0.7f) flags = flags | CollisionFlags::Above;
        else flags = flags | CollisionFlags::Sides;
        remaining = dir * (length - travel);
        // A leftover of (0.3, 0, 0.4) against normal (-1, 0, 0) becomes (0, 0, 0.4).
        remaining -= normal * remaining.dot(normal);   // slide along what stopped us
    }

    // Out of anything that moved into us (or that we were put into).
    for (int iteration = 0; iteration < 4; ++iteration) {
        m->ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        PenetrationCallback cb;
        cb.self = m;
        cb.center = pos;
        world_.contactTest(&m->ghost, cb);
        if (cb.deepest <= 1e-4f) break;
        // Half a skin extra leaves a gap: depth 0.05 with skin 0.02 moves 0.06.
        pos += cb.push * (cb.deepest + 0.5f * skin);
    }

    // A level move can pass along the floor without a hit, so a short downward sweep, 0.041 long
    // at the default skin, looks for it.
    if (!Any(flags & CollisionFlags::Below)) {
        btVector3 normal;
        float fraction;
        if (sweep(pos, pos - btVector3(0, 2.0f * skin + 1e-3f, 0), normal, fraction) && normal.y() >= walkable)
            flags = flags | CollisionFlags::Below;
    }

    const Vec3 end = FromBt(pos);
    o.SetPosition(end - offset);
    m->ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    world_.updateSingleAabb(&m->ghost);
    cm.flags_ = flags;
    cm.grounded_ = Any(flags & CollisionFlags::Below);
    const float dt = engine_.Time().deltaTime;
    // Slides and push-outs are included, since this compares the final centre with the starting
    // one.
    cm.velocity_ = dt > 0.0f ? (end - start) / dt : Vec3(0.0f);
    return flags;
}

}  // namespace eng::physics_detail
