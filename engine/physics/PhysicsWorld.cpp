// The physics world: records, structural changes, the step, trigger pairs and queries.
// How Bullet objects stand for components is described in detail/WorldImpl.h.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/WorldImpl.h"

extern btScalar gDeactivationTime;

namespace eng {
namespace physics_detail {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps Bullet's narrowphase (and so its solver) away from pairs with a trigger or a mover:
// the world tests those itself after the step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & TriggerGroups) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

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

btTransform Slide(const btTransform& a, const btTransform& b, float f) {
    btTransform t;
    t.setOrigin(a.getOrigin().lerp(b.getOrigin(), f));
    t.setRotation(a.getRotation().slerp(b.getRotation(), f));
    return t;
}

template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    int i = item->listIndex;
    if (i < 0) return;
    T* last = list.back();
    list[static_cast<std::size_t>(i)] = last;
    last->listIndex = i;
    list.pop_back();
    item->listIndex = -1;
}

// Re-initialises a record in place for its next component: its Bullet objects go (to the
// recycled memory), its lists keep their room.
template <class T>
void Renew(T& rec) {
    rec.~T();
    ::new (&rec) T();
}

void Renew(BodyRec& rec) {
    std::vector<ColliderRec*> colliders = std::move(rec.colliders);
    std::vector<ColliderRec*> inShape = std::move(rec.inShape);
    rec.~BodyRec();
    ::new (&rec) BodyRec();
    colliders.clear();
    inShape.clear();
    rec.colliders = std::move(colliders);
    rec.inShape = std::move(inShape);
}

// A record for a component being enabled: a spare one when there is one, so that pooled
// objects coming and going do not allocate records.
template <class T>
T* NewRecord(std::vector<std::unique_ptr<T>>& store, std::vector<std::unique_ptr<T>>& spares) {
    std::unique_ptr<T> rec;
    if (spares.empty()) {
        rec = std::make_unique<T>();
    } else {
        rec = std::move(spares.back());
        spares.pop_back();
    }
    T* r = rec.get();
    store.push_back(std::move(rec));
    return r;
}

// Moves an unregistered record from store to the spares, re-initialised.
template <class T>
void RetireRecord(std::vector<std::unique_ptr<T>>& store, std::vector<std::unique_ptr<T>>& spares, T* rec) {
    for (std::size_t i = 0; i < store.size(); ++i)
        if (store[i].get() == rec) {
            std::swap(store[i], store.back());
            Renew(*store.back());
            spares.push_back(std::move(store.back()));
            store.pop_back();
            return;
        }
}

void LogNoWorldOnce(const char* what, const SceneObject& o) {
    static bool logged = false;
    if (logged) return;
    logged = true;
    Log::Line("physics: %s on %s does nothing: this engine has no PhysicsWorld", what, o.Path().c_str());
}

}  // namespace

int MaskOf(int group) {
    switch (group) {
        case GStatic: return GDynamic | GTriggerMoving;
        case GKinematic: return GDynamic | GTriggerStatic | GTriggerMoving;
        case GDynamic: return GStatic | GKinematic | GDynamic | GTriggerStatic | GTriggerMoving;
        case GTriggerStatic: return GKinematic | GDynamic | GTriggerMoving | GMover;
        case GTriggerMoving: return GStatic | GKinematic | GDynamic | GTriggerStatic | GTriggerMoving | GMover;
        case GMover: return GTriggerStatic | GTriggerMoving;
        default: return 0;
    }
}

btTransform PoseOf(const SceneObject& o) {
    Quat q = glm::normalize(o.Rotation());
    return btTransform(ToBt(q), ToBt(o.Position()));
}

namespace {

// Oriented boxes overlap (separating axis test over the 15 axes).
bool BoxesTouch(const btVector3& ea, const btTransform& ta, const btVector3& eb, const btTransform& tb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    btScalar R[3][3], AR[3][3], t[3];
    btVector3 ac[3] = {A.getColumn(0), A.getColumn(1), A.getColumn(2)};
    btVector3 bc[3] = {B.getColumn(0), B.getColumn(1), B.getColumn(2)};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = ac[i].dot(bc[j]);
            AR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
        t[i] = d.dot(ac[i]);
    }
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > ea[i] + eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
            const btScalar rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereTouchesBox(const btVector3& center, btScalar radius, const btVector3& e, const btTransform& tb) {
    const btVector3 p = tb.invXform(center);
    const btVector3 q(std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()), std::clamp(p.z(), -e.z(), e.z()));
    return (p - q).length2() <= radius * radius;
}

}  // namespace

bool Touching(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    // Closed forms for the common pairs; GJK for the rest (capsules, hulls, swept shapes).
    const int ka = a->getShapeType(), kb = b->getShapeType();
    if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return BoxesTouch(static_cast<const btBoxShape*>(a)->getHalfExtentsWithMargin(), ta,
                          static_cast<const btBoxShape*>(b)->getHalfExtentsWithMargin(), tb);
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return SphereTouchesBox(ta.getOrigin(), static_cast<const btSphereShape*>(a)->getRadius(),
                                static_cast<const btBoxShape*>(b)->getHalfExtentsWithMargin(), tb);
    if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE)
        return SphereTouchesBox(tb.getOrigin(), static_cast<const btSphereShape*>(b)->getRadius(),
                                static_cast<const btBoxShape*>(a)->getHalfExtentsWithMargin(), ta);
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape*>(a)->getRadius() + static_cast<const btSphereShape*>(b)->getRadius();
        return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
    }
    btGjkEpaSolver2::sResults r;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.length2() < 1e-12f) guess.setValue(1, 0, 0);
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) {
        if (r.distance <= a->getMargin() + b->getMargin()) return true;
        // "Apart" is trusted only with a certificate: the shapes' extremes along the normal it
        // found leave a gap. (Bullet's GJK calls a deep overlap of two polytopes apart now and
        // then, about once in 10^4 random pairs.)
        const btVector3 n = (r.witnesses[0] - r.witnesses[1]).normalized();   // from b toward a
        const btVector3 lowA = ta(a->localGetSupportingVertex(-n * ta.getBasis()));
        const btVector3 highB = tb(b->localGetSupportingVertex(n * tb.getBasis()));
        if (n.dot(lowA) - n.dot(highB) > 0) return false;
    } else if (r.status == btGjkEpaSolver2::sResults::Penetrating) {
        return true;
    }
    // Uncertain, or GJK gave up: Bullet's classic GJK with EPA decides.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector detector(a, b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    return !result.m_hasResult || result.m_distance <= 0;
}

// ============================================================ construction

WorldImpl::WorldImpl(PhysicsWorld& owner, Engine& engine, const PhysicsSettings& settings)
    : owner_(owner),
      engine_(engine),
      settings_(settings),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_),
      emptyShape_(false) {
    UseRecycledBulletMemory();
    world_.setGravity(ToBt(settings_.gravity));
    world_.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world_.getSolverInfo();
    info.m_numIterations = std::max(1, settings_.solverIterations);
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = settings_.splitImpulseThreshold;
    gDeactivationTime = settings_.sleepTime;
    dispatcher_.setNearCallback(&NearCallback);
    settings_.subSteps = std::max(1, settings_.subSteps);

    const std::size_t pairs = static_cast<std::size_t>(std::max(16, settings_.expectedTriggerPairs));
    pairs_.reserve(pairs);
    scan_.reserve(pairs);
    bodies_.reserve(256);
    standalone_.reserve(256);
    movers_.reserve(8);
    constraints_.reserve(64);
    constraintOrder_.reserve(64);
    dirtyColliders_.reserve(256);
    dirtyBodies_.reserve(256);
    dirtyMovers_.reserve(8);
    deadBodies_.reserve(64);
    deadColliders_.reserve(64);
    deadMovers_.reserve(8);
    entriesA_.reserve(64);
    entriesB_.reserve(64);
    scratchObjects_.reserve(256);
    scratchColliders_.reserve(64);
    candidates_.reserve(256);
    bodyStore_.reserve(256);
    colliderStore_.reserve(256);
    moverStore_.reserve(8);
    spareBodies_.reserve(256);
    spareColliders_.reserve(256);
    spareMovers_.reserve(8);
    Prime(settings_.expectedBodies);
}

// Spare records, and Bullet's blocks for that many boxed bodies in the world (body, shape,
// broadphase entry and tree nodes, the world's lists, and a pair table for twice as many
// pairs: each box overlaps its two neighbours on either side): made and let go once, they wait
// on the recycled lists. A second world finds them there and takes nothing new.
void WorldImpl::Prime(int bodies) {
    const std::size_t n = static_cast<std::size_t>(std::clamp(bodies, 0, 4096));
    bodyStore_.reserve(n);
    colliderStore_.reserve(n);
    spareBodies_.reserve(n);
    spareColliders_.reserve(n);
    dirtyBodies_.reserve(n);
    dirtyColliders_.reserve(n);
    bodies_.reserve(n);
    standalone_.reserve(n);
    while (spareBodies_.size() < n) spareBodies_.push_back(std::make_unique<BodyRec>());
    while (spareColliders_.size() < n) spareColliders_.push_back(std::make_unique<ColliderRec>());
    for (auto& b : spareBodies_) {
        b->colliders.reserve(4);
        b->inShape.reserve(4);
    }
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> made;
    shapes.reserve(n);
    made.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), btVector3(1, 1, 1));
        made.push_back(std::make_unique<btRigidBody>(info));
        made.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.45f * float(i), 0, 0)));
        world_.addRigidBody(made.back().get(), GInert, GInert);
    }
    for (std::size_t i = n; i-- > 0;) world_.removeRigidBody(made[i].get());
}

WorldImpl::~WorldImpl() { DetachAll(); }

void WorldImpl::DetachAll() {
    for (BodyRec* b : bodies_) {
        if (b->inWorld) world_.removeRigidBody(b->body.get());
        b->inWorld = false;
        if (b->comp) b->comp->handle_.Reset();
        b->comp = nullptr;
    }
    for (auto& c : colliderStore_) {
        RemoveFromWorld(c.get());
        if (c->comp) c->comp->handle_.Reset();
        c->comp = nullptr;
    }
    for (auto& b : bodyStore_)
        if (b->inWorld) {
            world_.removeRigidBody(b->body.get());
            b->inWorld = false;
        }
    for (auto& m : moverStore_) {
        if (m->inWorld) world_.removeCollisionObject(&m->ghost);
        m->inWorld = false;
        if (m->comp) m->comp->handle_.Reset();
        m->comp = nullptr;
    }
    for (ParentConstraint* p : constraints_) p->handle_.Reset();
    constraints_.clear();
    bodies_.clear();
    standalone_.clear();
    movers_.clear();
    pairs_.clear();
    scan_.clear();
}

void WorldImpl::AdoptLiveComponents() {
    engine_.VisitActiveObjects([&](SceneObject& o) {
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (!c.IsActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(&c)) AddBody(*rb);
            else if (auto* col = dynamic_cast<Collider*>(&c)) AddCollider(*col);
            else if (auto* m = dynamic_cast<CharacterMover*>(&c)) AddMover(*m);
            else if (auto* p = dynamic_cast<ParentConstraint*>(&c)) AddConstraint(*p);
        }
        return false;
    });
}

// ============================================================ registration

void WorldImpl::MarkDirty(ColliderRec* c) {
    if (c->dirty) return;
    c->dirty = true;
    dirtyColliders_.push_back(c);
    dirty_ = true;
}

void WorldImpl::MarkDirty(BodyRec* b) {
    if (b->dirty) return;
    b->dirty = true;
    dirtyBodies_.push_back(b);
    dirty_ = true;
}

void WorldImpl::MarkSubtreeDirty(SceneObject& root) {
    scratchColliders_.clear();
    root.GetComponentsInChildren<Collider>(scratchColliders_, false);
    for (Collider* c : scratchColliders_)
        if (c->handle_.world == this) MarkDirty(static_cast<ColliderRec*>(c->handle_.record));
}

BodyRec* WorldImpl::FindBodyFor(SceneObject* o) const {
    for (; o; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->handle_.world == this)
            return static_cast<BodyRec*>(rb->handle_.record);
    return nullptr;
}

MoverRec* WorldImpl::FindMoverFor(SceneObject* o) const {
    for (; o; o = o->Parent())
        if (CharacterMover* m = o->GetComponent<CharacterMover>(); m && m->handle_.world == this)
            return static_cast<MoverRec*>(m->handle_.record);
    return nullptr;
}

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.handle_) return;
    BodyRec* b = NewRecord(bodyStore_, spareBodies_);
    b->serial = NextSerial();
    b->comp = &rb;
    b->owner = &rb.Owner();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &emptyShape_, btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(static_cast<int>(ProxyKind::Body));
    b->body->setUserPointer(b);
    b->colliders.reserve(4);
    b->inShape.reserve(4);
    b->listIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    rb.handle_.world = this;
    rb.handle_.record = b;
    MarkDirty(b);
    MarkSubtreeDirty(*b->owner);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    if (rb.handle_.world != this) return;
    BodyRec* b = static_cast<BodyRec*>(rb.handle_.record);
    if (b->built && !b->kinematic && !rb.kinematic_) {
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    if (b->inWorld) world_.removeRigidBody(b->body.get());
    b->inWorld = false;
    for (ColliderRec* c : b->colliders) {
        RemoveFromWorld(c);
        c->body = nullptr;
        c->mode = ColliderMode::Unbuilt;
        MarkDirty(c);   // becomes static, or joins a body further up, at the next flush
    }
    b->colliders.clear();
    b->inShape.clear();
    b->comp = nullptr;
    SwapRemove(bodies_, b);
    deadBodies_.push_back(b);
    rb.handle_.Reset();
}

void WorldImpl::BodyChanged(Rigidbody& rb) {
    if (rb.handle_.world == this) MarkDirty(static_cast<BodyRec*>(rb.handle_.record));
}

void WorldImpl::AddCollider(Collider& c) {
    if (c.handle_) return;
    ColliderRec* r = NewRecord(colliderStore_, spareColliders_);
    r->serial = NextSerial();
    r->comp = &c;
    r->owner = &c.Owner();
    r->object.setUserIndex(static_cast<int>(ProxyKind::Collider));
    r->object.setUserPointer(r);
    ++colliderCount_;
    c.handle_.world = this;
    c.handle_.record = r;
    MarkDirty(r);
}

void WorldImpl::Detach(ColliderRec* c) {
    if (BodyRec* b = c->body) {
        auto it = std::find(b->colliders.begin(), b->colliders.end(), c);
        if (it != b->colliders.end()) b->colliders.erase(it);
        MarkDirty(b);
        c->body = nullptr;
    }
}

void WorldImpl::RemoveCollider(Collider& c) {
    if (c.handle_.world != this) return;
    ColliderRec* r = static_cast<ColliderRec*>(c.handle_.record);
    Detach(r);   // the body keeps r's shape until its rebuild at the next flush; r lives until then
    RemoveFromWorld(r);
    r->comp = nullptr;
    --colliderCount_;
    deadColliders_.push_back(r);
    c.handle_.Reset();
}

void WorldImpl::ColliderChanged(Collider& c) {
    if (c.handle_.world != this) return;
    ColliderRec* r = static_cast<ColliderRec*>(c.handle_.record);
    r->shapeDirty = true;
    MarkDirty(r);
}

void WorldImpl::AddMover(CharacterMover& m) {
    if (m.handle_) return;
    MoverRec* r = NewRecord(moverStore_, spareMovers_);
    r->serial = NextSerial();
    r->comp = &m;
    r->owner = &m.Owner();
    r->ghost.setUserIndex(static_cast<int>(ProxyKind::Mover));
    r->ghost.setUserPointer(r);
    r->listIndex = static_cast<int>(movers_.size());
    movers_.push_back(r);
    m.handle_.world = this;
    m.handle_.record = r;
    r->dirty = true;
    dirtyMovers_.push_back(r);
    dirty_ = true;
    MarkSubtreeDirty(*r->owner);
}

void WorldImpl::RemoveMover(CharacterMover& m) {
    if (m.handle_.world != this) return;
    MoverRec* r = static_cast<MoverRec*>(m.handle_.record);
    if (r->inWorld) world_.removeCollisionObject(&r->ghost);
    r->inWorld = false;
    r->comp = nullptr;
    SwapRemove(movers_, r);
    deadMovers_.push_back(r);
    m.handle_.Reset();
    MarkSubtreeDirty(*r->owner);
}

void WorldImpl::MoverChanged(CharacterMover& m) {
    if (m.handle_.world != this) return;
    MoverRec* r = static_cast<MoverRec*>(m.handle_.record);
    if (!r->dirty) {
        r->dirty = true;
        dirtyMovers_.push_back(r);
        dirty_ = true;
    }
}

void WorldImpl::AddConstraint(ParentConstraint& p) {
    if (p.handle_) return;
    p.handle_.world = this;
    p.handle_.record = &p;
    constraints_.push_back(&p);
}

void WorldImpl::RemoveConstraint(ParentConstraint& p) {
    if (p.handle_.world != this) return;
    std::erase(constraints_, &p);
    p.handle_.Reset();
}

btRigidBody* WorldImpl::LiveBody(const Rigidbody& rb) const {
    if (rb.handle_.world != this) return nullptr;
    const BodyRec* b = static_cast<const BodyRec*>(rb.handle_.record);
    if (!b->built || !b->inWorld || b->kinematic != rb.kinematic_) return nullptr;
    return b->body.get();
}

Rigidbody* WorldImpl::BodyOf(const Collider& c) const {
    if (c.handle_.world != this) return nullptr;
    const ColliderRec* r = static_cast<const ColliderRec*>(c.handle_.record);
    return r->body ? r->body->comp : nullptr;
}

// ============================================================ building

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
    world_.addCollisionObject(&c->object, group, MaskOf(group));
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
    c->lastMatrix = o.LocalToWorld();
    AddStandalone(c);
}

void WorldImpl::RebuildBody(BodyRec* b) {
    Rigidbody& rb = *b->comp;
    btRigidBody* body = b->body.get();
    if (b->inWorld) world_.removeRigidBody(body);
    b->inWorld = false;
    for (ColliderRec* c : b->colliders) RemoveFromWorld(c);

    SceneObject& o = *b->owner;
    const Vec3 scale = o.LossyScale();
    const btTransform objectPose = PoseOf(o);
    const btTransform inverse = objectPose.inverse();
    // A kinematic body rebuilt mid-play (a collider switched on as the blade moves) stays where
    // the last step left it: this step still carries it to its object along the path it swept.
    const bool keepPath = b->built && b->kinematic && rb.kinematic_;
    const btTransform pose = keepPath ? btTransform(body->getWorldTransform()) : objectPose;
    bool anySolid = false;
    for (ColliderRec* c : b->colliders) {
        Vec3 cs = c->owner == &o ? scale : c->owner->LossyScale();
        if (c->shapeDirty || cs != c->builtScale) BuildShape(c, cs);
        c->trigger = c->comp->isTrigger_;
        btTransform colliderPose = PoseOf(*c->owner) * btTransform(btQuaternion::getIdentity(), ToBt(c->comp->center_ * cs));
        c->local = c->owner == &o ? btTransform(btQuaternion::getIdentity(), ToBt(c->comp->center_ * cs))
                                  : inverse * colliderPose;
        anySolid = anySolid || !c->trigger;
    }
    // Sweeping triggers need objects of their own (their boxes cover the path).
    b->sweeps = rb.continuous_ || rb.kinematic_;
    b->triggerMode = !anySolid && !b->sweeps && !b->colliders.empty();
    b->inShape.clear();
    for (ColliderRec* c : b->colliders) {
        bool inShape = anySolid ? !c->trigger : b->triggerMode;
        c->mode = inShape ? ColliderMode::InBody : ColliderMode::BodyFollower;
        if (inShape) b->inShape.push_back(c);
    }

    std::unique_ptr<btCompoundShape> oldCompound = std::move(b->compound);
    btCollisionShape* shape = &emptyShape_;
    if (b->inShape.size() == 1 && IsIdentity(b->inShape[0]->local)) {
        shape = b->inShape[0]->shape.get();
    } else if (!b->inShape.empty()) {
        b->compound = std::make_unique<btCompoundShape>(b->inShape.size() > 8, static_cast<int>(b->inShape.size()));
        for (ColliderRec* c : b->inShape) b->compound->addChildShape(c->local, c->shape.get());
        shape = b->compound.get();
    }
    body->setCollisionShape(shape);
    body->setCenterOfMassTransform(pose);
    body->clearForces();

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

    int group = b->triggerMode ? GTriggerMoving : b->inShape.empty() ? GInert : kinematic ? GKinematic : GDynamic;
    world_.addRigidBody(body, group, MaskOf(group));
    if (kinematic) {
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
    }
    b->group = group;
    b->inWorld = true;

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

    b->kinematic = kinematic;
    b->built = true;
    b->lastScale = scale;
    if (!keepPath) {
        b->lastMatrix = o.LocalToWorld();
        b->prevPose = pose;
        b->kinFrom = b->kinTo = pose;
        b->kinMoving = false;
    }
    // oldCompound goes here, after the body stopped pointing at it.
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
    world_.addCollisionObject(&m->ghost, GMover, MaskOf(GMover));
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

void WorldImpl::FreeGraveyard() {
    for (ColliderRec* c : deadColliders_) RetireRecord(colliderStore_, spareColliders_, c);
    deadColliders_.clear();
    for (BodyRec* b : deadBodies_) RetireRecord(bodyStore_, spareBodies_, b);
    deadBodies_.clear();
    for (MoverRec* m : deadMovers_) RetireRecord(moverStore_, spareMovers_, m);
    deadMovers_.clear();
}

// ============================================================ the step

void WorldImpl::ApplyPending(BodyRec* b, float dt) {
    Rigidbody& rb = *b->comp;
    const Vec3 zero(0.0f);
    if (rb.pendingForce_ == zero && rb.pendingAcceleration_ == zero && rb.pendingTorque_ == zero &&
        rb.pendingAngularAcceleration_ == zero)
        return;
    btRigidBody* body = b->body.get();
    if (!b->kinematic) {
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
        const Mat4 m = o.LocalToWorld();
        // The shape follows a new scale (a dynamic body starts again from its object's pose).
        if (m != b->lastMatrix && o.LossyScale() != b->lastScale) RebuildBody(b);
        const bool moved = m != b->lastMatrix;
        btRigidBody* body = b->body.get();
        if (b->kinematic) {
            b->kinFrom = body->getWorldTransform();
            b->kinMoving = moved;
            if (moved) b->kinTo = PoseOf(o);
            b->lastMatrix = m;
        } else {
            if (moved) {
                btTransform p = PoseOf(o);
                body->setWorldTransform(p);
                body->setInterpolationWorldTransform(p);
                body->activate(true);
                b->prevPose = p;
                b->lastMatrix = m;
            }
            ApplyPending(b, dt);
        }
    }
    for (std::size_t i = 0; i < standalone_.size(); ++i) {
        ColliderRec* c = standalone_[i];
        const Mat4 m = c->owner->LocalToWorld();
        if (m == c->lastMatrix) continue;
        if (c->owner->LossyScale() != c->builtScale) {
            RebuildStandalone(c);
            continue;
        }
        c->lastMatrix = m;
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
        c->sweepSegment->getUnscaledPoints()[1] = travelled;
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
            moved = body->isActive();
            if (moved) {
                ++awake;
                const btTransform& t = body->getWorldTransform();
                SceneObject& o = *b->owner;
                o.SetPosition(FromBt(t.getOrigin()));
                o.SetRotation(glm::normalize(FromBt(t.getRotation())));
                b->lastMatrix = o.LocalToWorld();
            }
        }
        if (b->colliders.size() != b->inShape.size()) {
            const btTransform& pose = body->getWorldTransform();
            for (ColliderRec* c : b->colliders)
                if (c->mode == ColliderMode::BodyFollower && (moved || b->sweeps))
                    UpdateFollower(c, pose, b->prevPose, b->sweeps);
        }
    }
    for (MoverRec* m : movers_) {
        if (!m->inWorld) continue;
        Vec3 s = glm::abs(m->owner->LossyScale());
        m->ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(m->owner->Position() + m->comp->center_ * s)));
        world_.updateSingleAabb(&m->ghost);
    }
    // Bullet placed the active bodies' boxes before its last integration: bring them up to date
    // so that the pairs below are those of the poses the step ended with.
    world_.updateAabbs();
    stats_.awakeBodies = awake;
}

void WorldImpl::CollectEntries(const btCollisionObject* obj, std::vector<Entry>& out, bool forQuery) {
    out.clear();
    switch (static_cast<ProxyKind>(obj->getUserIndex())) {
        case ProxyKind::Collider: {
            auto* c = static_cast<ColliderRec*>(obj->getUserPointer());
            if (!c->comp) return;
            Entry e;
            e.col = c;
            e.shape = (!forQuery && c->sweep) ? static_cast<const btConvexShape*>(c->sweep.get()) : c->shape.get();
            e.pose = obj->getWorldTransform();
            e.trigger = c->trigger;
            e.identity = c->body ? static_cast<const void*>(c->body) : c->mover ? static_cast<const void*>(c->mover) : c;
            out.push_back(e);
            return;
        }
        case ProxyKind::Body: {
            auto* b = static_cast<BodyRec*>(obj->getUserPointer());
            if (!b->comp) return;
            const btTransform& base = obj->getWorldTransform();
            for (ColliderRec* c : b->inShape) {
                Entry e;
                e.col = c;
                e.shape = c->shape.get();
                e.pose = base * c->local;
                e.trigger = c->trigger;
                e.identity = b;
                out.push_back(e);
            }
            return;
        }
        case ProxyKind::Mover: {
            auto* m = static_cast<MoverRec*>(obj->getUserPointer());
            if (!m->comp) return;
            Entry e;
            e.mover = m;
            e.shape = m->shape.get();
            e.pose = obj->getWorldTransform();
            e.identity = m;
            out.push_back(e);
            return;
        }
        default: return;
    }
}

void WorldImpl::MakeSide(Side& side, const Entry& e) const {
    if (e.col) {
        side.serial = e.col->serial;
        side.object = e.col->owner;
        side.collider = e.col->comp;
        side.col = e.col;
        side.mover = nullptr;
        SceneObject* bodyOwner = e.col->body ? e.col->body->owner : nullptr;
        side.bodyObject = bodyOwner != e.col->owner ? bodyOwner : nullptr;
    } else {
        side.serial = e.mover->serial;
        side.object = e.mover->owner;
        side.collider = nullptr;
        side.col = nullptr;
        side.mover = e.mover;
        side.bodyObject = nullptr;
    }
}

void WorldImpl::ScanPairs() {
    scan_.clear();
    pairTests_ = 0;
    btOverlappingPairCache* cache = broadphase_.getOverlappingPairCache();
    const int n = cache->getNumOverlappingPairs();
    btBroadphasePair* pairs = n > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
    for (int i = 0; i < n; ++i) {
        const btBroadphasePair& p = pairs[i];
        if (!((p.m_pProxy0->m_collisionFilterGroup | p.m_pProxy1->m_collisionFilterGroup) & TriggerGroups)) continue;
        // The pair cache keeps pairs of the broadphase's padded boxes: most pairs of moving
        // triggers end here, on the objects' own boxes.
        if (!TestAabbAgainstAabb2(p.m_pProxy0->m_aabbMin, p.m_pProxy0->m_aabbMax, p.m_pProxy1->m_aabbMin, p.m_pProxy1->m_aabbMax))
            continue;
        CollectEntries(static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject), entriesA_, false);
        if (entriesA_.empty()) continue;
        CollectEntries(static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject), entriesB_, false);
        for (const Entry& e : entriesA_)
            for (const Entry& f : entriesB_) {
                if (!e.trigger && !f.trigger) continue;
                if (e.identity == f.identity) continue;
                ++pairTests_;
                if (!Touching(e.shape, e.pose, f.shape, f.pose)) continue;
                Pair pair;
                const bool eFirst = (e.col ? e.col->serial : e.mover->serial) < (f.col ? f.col->serial : f.mover->serial);
                MakeSide(pair.a, eFirst ? e : f);
                MakeSide(pair.b, eFirst ? f : e);
                pair.key = (static_cast<uint64_t>(pair.a.serial) << 32) | pair.b.serial;
                scan_.push_back(std::move(pair));
            }
    }
    std::sort(scan_.begin(), scan_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

bool WorldImpl::SideLive(const Side& s) const {
    if (s.col) return s.col->comp != nullptr;
    if (s.mover) return s.mover->comp != nullptr;
    return false;
}

void WorldImpl::Send(Engine::TriggerPhase phase, const Side& self, const Side& other) {
    SceneObject* otherObject = other.object.Get();
    if (!otherObject) return;
    TriggerContact contact{*otherObject, other.collider.Get(), self.collider.Get()};
    if (SceneObject* s = self.object.Get()) engine_.SendTrigger(phase, *s, contact);
    if (SceneObject* s = self.bodyObject.Get()) engine_.SendTrigger(phase, *s, contact);
}

void WorldImpl::Deliver() {
    delivering_ = true;
    using Phase = Engine::TriggerPhase;
    // Leaves first: pairs of the last step that this step did not find. Marks which of this
    // step's pairs go on (drop doubles as "was there before" until the second pass).
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < scan_.size()) {
        if (j == scan_.size() || (i < pairs_.size() && pairs_[i].key < scan_[j].key)) {
            Pair& old = pairs_[i++];
            if (!old.dead) {
                Send(Phase::Leave, old.a, old.b);
                Send(Phase::Leave, old.b, old.a);
            }
        } else if (i == pairs_.size() || scan_[j].key < pairs_[i].key) {
            scan_[j++].drop = false;
        } else {
            scan_[j].drop = !pairs_[i].dead;   // goes on (a dead one starts anew)
            ++i;
            ++j;
        }
    }
    for (Pair& p : scan_) {
        const bool continues = p.drop;
        p.drop = false;
        if (!SideLive(p.a) || !SideLive(p.b)) {
            // Switched off by an earlier contact of this step: a new pair is forgotten, an old
            // one hears its Leave at the next step.
            p.drop = !continues;
            continue;
        }
        const Phase phase = continues ? Phase::Stay : Phase::Enter;
        Send(phase, p.a, p.b);
        Send(phase, p.b, p.a);
    }
    pairs_.swap(scan_);
    std::erase_if(pairs_, [](const Pair& p) { return p.drop; });
    for (Pair& p : pairs_) {
        p.a.col = p.b.col = nullptr;
        p.a.mover = p.b.mover = nullptr;
    }
    scan_.clear();
    delivering_ = false;
}

void WorldImpl::Step(float dt) {
    const Clock::time_point start = Clock::now();
    Flush();
    FreeGraveyard();
    PreStep(dt);
    const int n = settings_.subSteps;
    const float h = dt / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        for (BodyRec* b : bodies_)
            if (b->kinematic && b->kinMoving && b->inWorld)
                b->body->setWorldTransform(Slide(b->kinFrom, b->kinTo, static_cast<float>(k + 1) / static_cast<float>(n)));
        world_.stepSimulation(h, 0, h);
    }
    PostStep();
    ScanPairs();
    for (BodyRec* b : bodies_) b->prevPose = b->body->getWorldTransform();
    Deliver();
    stats_.bodies = static_cast<int>(bodies_.size());
    stats_.colliders = colliderCount_;
    stats_.triggerPairs = static_cast<int>(pairs_.size());
    stats_.pairTests = pairTests_;
    stats_.lastStepSeconds = std::chrono::duration<double>(Clock::now() - start).count();
}

void WorldImpl::ObjectDestroyed(SceneObject& object) {
    using Phase = Engine::TriggerPhase;
    for (Pair& p : pairs_) {
        if (p.dead) continue;
        const bool a = p.a.object.Get() == &object || p.a.bodyObject.Get() == &object;
        const bool b = p.b.object.Get() == &object || p.b.bodyObject.Get() == &object;
        if (!a && !b) continue;
        p.dead = true;
        if (a && !b) Send(Phase::Leave, p.b, p.a);
        else if (b && !a) Send(Phase::Leave, p.a, p.b);
    }
}

// ============================================================ constraints

void WorldImpl::ApplyConstraints() {
    constraintOrder_.clear();
    for (ParentConstraint* p : constraints_)
        if (p->constraintActive && p->IsActiveAndEnabled() && !p->sources_.empty()) constraintOrder_.push_back(p);
    if (constraintOrder_.empty()) return;
    // Chain depth: a constraint whose source is itself constrained comes after it.
    for (std::size_t i = 0; i < constraintOrder_.size(); ++i) {
        ParentConstraint* p = constraintOrder_[i];
        int depth = 0;
        SceneObject* source = p->sources_[0].source.sourceTransform.Get();
        while (source && depth < 64) {
            ParentConstraint* up = source->GetComponent<ParentConstraint>();
            if (!up || up == p || !up->constraintActive || !up->IsActiveAndEnabled() || up->sources_.empty()) break;
            ++depth;
            source = up->sources_[0].source.sourceTransform.Get();
        }
        p->order_ = depth * 65536 + static_cast<int>(i);
    }
    std::sort(constraintOrder_.begin(), constraintOrder_.end(),
              [](const ParentConstraint* x, const ParentConstraint* y) { return x->order_ < y->order_; });
    for (ParentConstraint* p : constraintOrder_) p->Apply();
}

// ============================================================ queries

namespace {

struct AabbCollect : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

int WorldImpl::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers) {
    Flush();
    out.clear();
    candidates_.clear();
    AabbCollect collect;
    collect.out = &candidates_;
    const float r = std::max(radius, 0.0f);
    broadphase_.aabbTest(ToBt(center - Vec3(r)), ToBt(center + Vec3(r)), collect);
    btSphereShape sphere(std::max(r, 1e-6f));
    const btTransform at(btQuaternion::getIdentity(), ToBt(center));
    for (const btCollisionObject* obj : candidates_) {
        CollectEntries(obj, entriesA_, true);
        for (const Entry& e : entriesA_) {
            if (!e.col || !e.col->comp) continue;
            if (!includeTriggers && e.trigger) continue;
            if (Touching(&sphere, at, e.shape, e.pose)) out.push_back(e.col->comp);
        }
    }
    return static_cast<int>(out.size());
}

// ============================================================ the character mover

namespace {

bool IsSolidFor(const btBroadphaseProxy* proxy, const MoverRec* self) {
    if (!(proxy->m_collisionFilterGroup & SolidGroups)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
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
    const float walkable = std::cos(std::clamp(cm.slopeLimit_, 0.0f, 89.9f) * Deg2Rad);
    CollisionFlags flags = CollisionFlags::None;
    btCapsuleShape* shape = m->shape.get();

    auto sweep = [&](const btVector3& from, const btVector3& to, btVector3& normal, float& fraction) {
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
        const float travel = std::max(0.0f, fraction * length - skin);
        pos += dir * travel;
        if (normal.y() >= walkable) flags = flags | CollisionFlags::Below;
        else if (normal.y() <= -0.7f) flags = flags | CollisionFlags::Above;
        else flags = flags | CollisionFlags::Sides;
        remaining = dir * (length - travel);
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
        pos += cb.push * (cb.deepest + 0.5f * skin);
    }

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
    const float dt = engine_.GetTime().deltaTime;
    cm.velocity_ = dt > 0.0f ? (end - start) / dt : Vec3(0.0f);
    return flags;
}

}  // namespace physics_detail

// ============================================================ PhysicsWorld

using physics_detail::WorldImpl;

namespace {

struct Registered {
    const Engine* engine;
    PhysicsWorld* world;
};
std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}
std::vector<std::pair<const Engine*, std::unique_ptr<PhysicsWorld>>>& Installed() {
    static std::vector<std::pair<const Engine*, std::unique_ptr<PhysicsWorld>>> installed;
    return installed;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsSettings& settings)
    : impl_(std::make_unique<WorldImpl>(*this, engine, settings)) {
    std::erase_if(Registry(), [&](const Registered& r) { return r.engine == &engine; });
    Registry().push_back({&engine, this});
    engine.AddSubsystem(*this);   // a host's own AddSubsystem call changes nothing
    impl_->AdoptLiveComponents();
}

PhysicsWorld::~PhysicsWorld() {
    Engine* engine = &impl_->engine_;
    impl_->DetachAll();
    std::erase_if(Registry(), [&](const Registered& r) { return r.world == this; });
    if (Engine::CurrentOrNull() == engine) engine->RemoveSubsystem(*this);
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::Of(const Engine& engine) {
    for (const Registered& r : Registry())
        if (r.engine == &engine) return r.world;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? Of(*engine) : nullptr;
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine, const PhysicsSettings& settings) {
    Uninstall(engine);
    auto world = std::make_unique<PhysicsWorld>(engine, settings);
    PhysicsWorld& ref = *world;
    engine.AddSubsystem(ref);
    Installed().emplace_back(&engine, std::move(world));
    return ref;
}

void PhysicsWorld::Uninstall(const Engine& engine) {
    auto& installed = Installed();
    for (auto it = installed.begin(); it != installed.end(); ++it)
        if (it->first == &engine) {
            std::unique_ptr<PhysicsWorld> world = std::move(it->second);
            installed.erase(it);
            return;   // world goes here
        }
}

Engine& PhysicsWorld::GetEngine() const { return impl_->engine_; }
const PhysicsSettings& PhysicsWorld::Settings() const { return impl_->settings_; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->settings_.gravity = gravity;
    impl_->world_.setGravity(physics_detail::ToBt(gravity));
}

Vec3 PhysicsWorld::Gravity() const { return impl_->settings_.gravity; }
void PhysicsWorld::SetSubSteps(int subSteps) { impl_->settings_.subSteps = std::max(1, subSteps); }

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers) {
    return impl_->OverlapSphere(center, radius, out, includeTriggers);
}

const PhysicsStats& PhysicsWorld::Stats() const { return impl_->stats_; }
void PhysicsWorld::PhysicsStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::Render() { impl_->ApplyConstraints(); }
void PhysicsWorld::ObjectDestroyed(SceneObject& object) { impl_->ObjectDestroyed(object); }
void PhysicsWorld::SceneUnloading() {}

int Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) return world->OverlapSphere(center, radius, out, includeTriggers);
    out.clear();
    return 0;
}

namespace physics_detail {
void NoWorld(const char* what, const SceneObject& o) { LogNoWorldOnce(what, o); }
}  // namespace physics_detail

}  // namespace eng
