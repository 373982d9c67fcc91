// The physics world's Bullet objects made and let go: construction, the up-front records and
// Bullet memory, teardown, and the broadphase groups every Bullet object is filed under.
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/PhysicsWorker.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

extern btScalar gDeactivationTime;

namespace eng::physics_detail {

namespace {

// Keeps Bullet's narrowphase (and so its solver) away from pairs with a trigger or a mover:
// the world tests those itself after the step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & TriggerGroups) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The same, and away from pairs whose layers ignore each other: used while any pair of layers
// is set to Ignore.
void NearCallbackIgnoring(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & TriggerGroups) return;
    const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    if (!(first->getUserIndex2() & LayersOf(pair.m_pProxy1->m_collisionFilterGroup))) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool ValidLayer(int layer, const char* call) {
    if (layer >= 0 && layer < LayerCount) return true;
    Log::Line("physics: %s: layer %d is not 0 to %d; the matrix is unchanged", call, layer, LayerCount - 1);
    return false;
}

}  // namespace

// Kinds as MaskOf pairs them, and layers as the matrix does (a layer set meets another when any
// of its layers may pair with any of the other's; the matrix is symmetric, so one way is enough).
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const int ga = a->m_collisionFilterGroup, gb = b->m_collisionFilterGroup;
    const int ma = a->m_collisionFilterMask, mb = b->m_collisionFilterMask;
    return (ga & mb & KindBits) && (gb & ma & KindBits) && ((ga & mb) & ~KindBits);
}

int WorldImpl::FilterMask(int kind, int layers) const {
    int pairs = 0;
    for (int l = 0; l < LayerCount; ++l)
        if (layers & (1 << l)) pairs |= layerPairs_[l];
    return MaskOf(kind) | (pairs << LayerShift);
}

int WorldImpl::MeetsOf(int layers) const {
    int meets = 0;
    for (int l = 0; l < LayerCount; ++l)
        if (layers & (1 << l)) meets |= layerMeets_[l];
    return meets;
}

void WorldImpl::SetLayerPair(int a, int b, LayerPair pair) {
    if (!ValidLayer(a, "SetLayerPair") || !ValidLayer(b, "SetLayerPair")) return;
    if (GetLayerPair(a, b) == pair) return;
    const auto set = [&](int x, int y) {
        const auto bit = static_cast<uint16_t>(1u << y);
        layerMeets_[x] = static_cast<uint16_t>(pair == LayerPair::Meet ? layerMeets_[x] | bit : layerMeets_[x] & ~bit);
        layerPairs_[x] = static_cast<uint16_t>(pair != LayerPair::Never ? layerPairs_[x] | bit : layerPairs_[x] & ~bit);
    };
    set(a, b);
    set(b, a);
    anyIgnored_ = false;
    for (int l = 0; l < LayerCount; ++l) anyIgnored_ = anyIgnored_ || layerMeets_[l] != layerPairs_[l];
    dispatcher_.setNearCallback(anyIgnored_ ? &NearCallbackIgnoring : &NearCallback);
    MarkAllDirty();
}

LayerPair WorldImpl::GetLayerPair(int a, int b) const {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return LayerPair::Meet;
    const int bit = 1 << b;
    if (layerMeets_[a] & bit) return LayerPair::Meet;
    return (layerPairs_[a] & bit) ? LayerPair::Ignore : LayerPair::Never;
}

// Every object is filed again at the next flush, under the matrix as it is then.
void WorldImpl::MarkAllDirty() {
    for (auto& c : colliderStore_)
        if (c->comp) MarkDirty(c.get());
    for (BodyRec* b : bodies_) MarkDirty(b);
    for (MoverRec* m : movers_)
        if (!m->dirty) {
            m->dirty = true;
            dirtyMovers_.push_back(m);
            dirty_ = true;
        }
}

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

// Each contact point is one contact constraint and up to two friction ones; a resting thin piece
// holds about four points on each of its few neighbours.
void ReservedSolver::Reserve(int bodies, int contacts) {
    splitBodies_.reserve(bodies + 1);
    splitRows_.reserve(contacts);
    m_tmpSolverBodyPool.reserve(bodies + 1);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
    m_kinematicBodyUniqueIdToSolverBodyTable.reserve(4 * bodies);
}

btTransform PoseOf(const SceneObject& o) {
    Quat q = glm::normalize(o.Rotation());
    return btTransform(ToBt(q), ToBt(o.Position()));
}

WorldImpl::WorldImpl(PhysicsWorld& owner, Engine& engine, const PhysicsSettings& settings)
    : owner_(owner),
      engine_(engine),
      settings_(settings),
      triggerPairs_(settings.expectedTriggerPairs),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_),
      emptyShape_(false) {
    UseRecycledBulletMemory();
    for (int l = 0; l < LayerCount; ++l) layerMeets_[l] = layerPairs_[l] = 0xFFFF;
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&layerFilter_);
    broadphase_.getOverlappingPairCache()->setInternalGhostPairCallback(&triggerPairs_);
    world_.setGravity(ToBt(settings_.gravity));
    world_.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world_.getSolverInfo();
    info.m_numIterations = std::max(1, settings_.solverIterations);
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = settings_.splitImpulseThreshold;
#if !defined(__EMSCRIPTEN__)  // the page runs on one thread: the worker is left out of it
    if (settings_.workerThread && PhysicsWorker::Worthwhile()) {
        worker_ = std::make_unique<PhysicsWorker>();
        solver_.UseWorker(worker_.get());
    }
#endif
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
    forcesPending_.reserve(256);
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
    solver_.Reserve(static_cast<int>(n), static_cast<int>(8 * n));
    bodyStore_.reserve(n);
    colliderStore_.reserve(n);
    spareBodies_.reserve(n);
    spareColliders_.reserve(n);
    dirtyBodies_.reserve(n);
    forcesPending_.reserve(n);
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
        world_.addRigidBody(made.back().get(), FilterGroup(GInert, 1), FilterGroup(GInert, 1));
    }
    for (std::size_t i = n; i-- > 0;) world_.removeRigidBody(made[i].get());
    PrimeContacts(n);
    // The islands' table takes exactly the world's object count whenever that is a new peak;
    // room for the bodies and as many colliders and movers again.
    world_.getSimulationIslandManager()->getUnionFind().allocate(static_cast<int>(4 * n));
}

// Bullet makes the memory of a touching pair as it first meets: an algorithm per pair, with
// one per pair of children and a pair table inside when both are compounds, and a contact
// manifold with its arrays. A pile of cut pieces (each a compound of one box off its centre)
// lying on the table needs that for hundreds of pairs at once, and its largest heap yet would
// come from the system allocator in play. So the same is made once here: n such pieces in a row,
// each touching its two neighbours on either side and a table under them all, their pairs'
// contacts found once, then everything let go onto the recycled lists. Only the dispatcher
// runs (the broadphase found the pairs as the bodies were added), so nothing of the world's
// stepping state moves.
void WorldImpl::PrimeContacts(std::size_t n) {
    if (n == 0) return;
    btBoxShape box(btVector3(0.25f, 0.5f, 0.3f));
    std::vector<std::unique_ptr<btCompoundShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> made;
    shapes.reserve(n);
    made.reserve(n);
    const btTransform offCentre(btQuaternion::getIdentity(), btVector3(0.25f, 0.0f, 0.0f));
    for (std::size_t i = 0; i < n; ++i) {
        shapes.push_back(std::make_unique<btCompoundShape>(false, 1));
        shapes.back()->addChildShape(offCentre, &box);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), btVector3(1, 1, 1));
        made.push_back(std::make_unique<btRigidBody>(info));
        made.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.2f * float(i), 0, 0)));
        world_.addRigidBody(made.back().get(), FilterGroup(GInert, 1), FilterGroup(GInert, 1));
    }
    btBoxShape tableShape(btVector3(0.1f * float(n) + 1.0f, 0.5f, 1.0f));
    btCollisionObject table;
    table.setCollisionShape(&tableShape);
    table.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.1f * float(n), -0.95f, 0)));
    world_.addCollisionObject(&table, FilterGroup(GInert, 1), FilterGroup(GInert, 1));
    dispatcher_.dispatchAllCollisionPairs(broadphase_.getOverlappingPairCache(), world_.getDispatchInfo(), &dispatcher_);
    world_.removeCollisionObject(&table);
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
    for (BodyRec* b : forcesPending_) b->forcesQueued = false;
    forcesPending_.clear();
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

}  // namespace eng::physics_detail
