// The physics world's insides: the Bullet world and the records that tie components to Bullet
// objects. Private to engine/physics (only its .cpp files include it). Its parts: WorldImpl.cpp
// (made and let go), WorldRecords.cpp (registration), WorldBuild.cpp (structural changes),
// WorldStep.cpp (the step), WorldTriggers.cpp (trigger pairs), ShapeOverlap.cpp (exact tests),
// WorldQueries.cpp, MoverSweep.cpp (the character mover), WorldConstraints.cpp, and
// SolverIterations.cpp (the solver's loops) with PhysicsWorker.cpp (its second thread).
//
// Bullet objects, by record:
//   * BodyRec (a Rigidbody): one btRigidBody. Its shape holds the body's solid colliders
//     (the collider's own shape when there is one at the body's origin, else a compound); a
//     body with no solid collider holds its trigger colliders instead and has no contact
//     response ("trigger mode"), unless it is kinematic or continuous: those bodies' triggers sweep.
//   * ColliderRec (a collider): its convex shape, and a btCollisionObject of its own when the
//     collider is not part of a body's shape: static colliders, trigger colliders that follow
//     a body that also has solid ones (or sweeps), colliders on a mover's object.
//   * MoverRec (a CharacterMover): an upright capsule btCollisionObject, for trigger pairs.
// Broadphase groups keep pairs to what can matter (see MaskOf); a near callback keeps Bullet's
// narrowphase away from pairs with a trigger or a mover, which the world tests itself, once per
// physics step, with GJK on the shapes (swept for continuous bodies).
//
// Collision layers ride on the same filter words: a proxy's group holds its kind (Group, the low
// byte) and the layers of its colliders (one bit each above it); its mask holds the kinds and
// the layers it may pair with (Meet or Ignore). The broadphase's filter (LayerFilter in
// WorldImpl.cpp) wants both parts to agree. Each Bullet object's user index 2 holds the layers
// its layers meet, which the near callback and the trigger pass read to skip ignored pairs.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btMinkowskiSumShape.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/frame/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ParentConstraint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng::physics_detail {

class PhysicsWorker;

enum Group : int {
    GStatic = 1 << 0,          // static solid colliders
    GKinematic = 1 << 1,       // kinematic bodies' solid shapes, solid colliders on a mover's object
    GDynamic = 1 << 2,         // dynamic bodies' solid shapes
    GTriggerStatic = 1 << 3,   // static triggers
    GTriggerMoving = 1 << 4,   // triggers on bodies (trigger-mode bodies, followers) and on movers' objects
    GMover = 1 << 5,           // character movers
    GInert = 1 << 6,           // bodies whose shape is empty: pair with nothing
};
constexpr int TriggerGroups = GTriggerStatic | GTriggerMoving | GMover;
constexpr int SolidGroups = GStatic | GKinematic | GDynamic;
constexpr int KindBits = 0xFF;
constexpr int LayerShift = 8;
int MaskOf(int group);
// The layers (a set, one bit per layer) in a proxy's group word.
inline int LayersOf(int filterWord) { return (filterWord >> LayerShift) & 0xFFFF; }

struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// What an object's pose was when the world last took it, to see whether code moved it since:
// its local transform, and for a child its parent's world matrix too. A child whose own and
// whose parent's are as they were is where it was; otherwise it is compared by its world
// matrix, worked out from what was taken (the parent's, times the local matrix, as the object
// itself works it out) only then. So taking a pose reads no child's world placement, which a
// body just written back would otherwise work out at every step.
struct PoseStamp {
    const SceneObject* parent = nullptr;
    bool taken = false;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{0.0f};
    Mat4 parentWorld{0.0f};
    uint32_t parentSerial = 0;   // the parent's WorldSerial() then
    bool Matches(const SceneObject& o) const {
        if (!taken || o.Parent() != parent) return false;
        const bool sameLocal = o.LocalPosition() == position && o.LocalRotation() == rotation && o.LocalScale() == scale;
        if (!parent) return sameLocal;
        if (sameLocal && (parent->WorldSerial() == parentSerial || parent->LocalToWorld() == parentWorld)) return true;
        return o.LocalToWorld() == parentWorld * SceneObject::MatrixOf(position, rotation, scale);
    }
    void Take(const SceneObject& o) {
        taken = true;
        parent = o.Parent();
        position = o.LocalPosition();
        rotation = o.LocalRotation();
        scale = o.LocalScale();
        if (parent) {
            parentSerial = parent->WorldSerial();
            parentWorld = parent->LocalToWorld();
        }
    }
};

enum class ProxyKind : int { None = 0, Collider = 1, Body = 2, Mover = 3 };

struct BodyRec;
struct MoverRec;

enum class ColliderMode : uint8_t {
    Unbuilt,
    Static,           // own object, static
    ObjectFollower,   // own object, following its object (a mover's object)
    InBody,           // part of the body's shape
    BodyFollower,     // own object, following the body (a trigger of a body with solids)
};

struct ColliderRec {
    uint32_t serial = 0;
    Collider* comp = nullptr;          // nullptr once unregistered (freed at the next physics step)
    SceneObject* owner = nullptr;
    BodyRec* body = nullptr;
    MoverRec* mover = nullptr;          // a mover on the object or above (when no body)
    ColliderMode mode = ColliderMode::Unbuilt;
    bool trigger = false;              // as built
    uint8_t layer = 0;                 // as built
    bool dirty = false;                 // queued for a rebuild
    bool shapeDirty = true;
    std::unique_ptr<btConvexShape> shape;
    Vec3 builtScale{0.0f};
    btTransform local = btTransform::getIdentity();   // to the body (InBody, BodyFollower) or the object
    btCollisionObject object;
    bool inWorld = false;
    int group = 0;
    PoseStamp stamp;                    // of its object, when the world last placed it
    // Continuous bodies' followers: the shape swept along the step's path.
    std::unique_ptr<btConvexHullShape> sweepSegment;
    std::unique_ptr<btMinkowskiSumShape> sweep;
    int listIndex = -1;                 // in WorldImpl::standalone_
};

struct BodyRec {
    // What every step reads, together at the front.
    SceneObject* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    bool triggerMode = false;
    bool sweeps = false;                   // its triggers test the path of each step (kinematic or continuous)
    bool built = false;
    bool dirty = false;
    bool inWorld = false;
    bool kinematic = false;                // as built
    bool kinMoving = false;
    bool hasFollowers = false;             // some collider has an object of its own that follows the body
    bool forcesQueued = false;             // in WorldImpl::forcesPending_
    PoseStamp stamp;                       // of its object, when the world last placed it or wrote it
    // The rest.
    uint32_t serial = 0;
    Rigidbody* comp = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> colliders;   // every attached collider
    std::vector<ColliderRec*> inShape;     // those making the body's shape (compound child i)
    int group = 0;
    Vec3 lastScale{1.0f};
    btTransform prevPose = btTransform::getIdentity();   // at the previous trigger pass (bodies that sweep)
    btTransform kinFrom = btTransform::getIdentity(), kinTo = btTransform::getIdentity();
    int listIndex = -1;
};

struct MoverRec {
    uint32_t serial = 0;
    CharacterMover* comp = nullptr;
    SceneObject* owner = nullptr;
    std::unique_ptr<btCapsuleShape> shape;
    float builtRadius = 0.0f, builtHeight = 0.0f;
    uint8_t layer = 0;                  // as built
    btCollisionObject ghost;
    bool inWorld = false;
    bool dirty = false;
    int listIndex = -1;
};

// One side of a trigger pair as the components see it.
struct Side {
    uint32_t serial = 0;
    Ref<SceneObject> object;        // the collider's (or mover's) object
    Ref<SceneObject> bodyObject;    // the rigid body's object when it is another one
    Ref<Collider> collider;         // empty for a mover
    ColliderRec* col = nullptr;     // valid from the scan to the end of that step's delivery only
    MoverRec* mover = nullptr;
};

struct Pair {
    uint64_t key = 0;
    Side a, b;                      // a.serial < b.serial
    bool dead = false;              // its Leave went out already (object destroyed)
    bool drop = false;              // its Enter was never delivered
};

// A shape at a pose, one of what a broadphase proxy stands for.
struct Entry {
    ColliderRec* col = nullptr;
    MoverRec* mover = nullptr;
    const btConvexShape* shape = nullptr;
    btTransform pose;
    bool trigger = false;
    int layer = 0;
    const void* identity = nullptr;   // entries of one body / one mover never pair
};

// The broadphase's pairs with a trigger or a mover on one side, kept as Bullet makes and drops
// them (its pair cache tells its "ghost pair" callback of every pair it adds or removes), so
// that the trigger pass reads these instead of every pair of a resting pile. WorldTriggerPairs.cpp.
class TriggerPairs final : public btOverlappingPairCallback {
public:
    struct Entry {
        btBroadphaseProxy* a;
        btBroadphaseProxy* b;
    };
    explicit TriggerPairs(int expected);
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    const std::vector<Entry>& List() const { return list_; }

private:
    static uint64_t KeyOf(const btBroadphaseProxy* a, const btBroadphaseProxy* b);
    std::size_t SlotOf(uint64_t key) const;   // the key's slot, or the empty slot where it would go
    void Grow();
    void RemoveAt(std::size_t slot);
    std::vector<Entry> list_;
    // Open addressing, linear probing, no tombstones (removal shifts the run back): each slot
    // holds an index into list_ plus one, 0 when empty.
    std::vector<uint32_t> slots_;
    std::size_t mask_ = 0;
};

// Bullet's solver with its work arrays made up front for a level's contacts: a pile that grows
// past its largest yet would otherwise take new arrays from the allocator in play (they only
// ever grow). WorldImpl.cpp. Its iterations solve each row in line, to the same bits as Bullet's
// (SolverIterations.cpp).
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    void Reserve(int bodies, int contacts);
    // With a worker (or nullptr: none), a busy pile's split-impulse passes run on it beside the
    // velocity passes, to the same bits.
    void UseWorker(PhysicsWorker* worker);

protected:
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info,
                                                       btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    btSolverBody* BodyPool() { return m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr; }

    void StartSplitPasses(const btContactSolverInfo& info);
    void FinishSplitPasses();

    PhysicsWorker* worker_ = nullptr;
    // The worker's copies of the bodies and contact rows, and the passes' settings.
    btAlignedObjectArray<btSolverBody> splitBodies_;
    btAlignedObjectArray<btSolverConstraint> splitRows_;
    btContactSolverInfo splitInfo_;
};

// Bullet's world, less work that changes nothing. Before each step Bullet forecasts every awake
// body's motion to find the fast ones that need contacts made ahead: only the bodies that ask
// for that (a motion threshold set) are forecast. And an awake body's box covers both its pose
// and its forecast one: where the two are the same (after a step), one box is worked out.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

class WorldImpl {
public:
    WorldImpl(PhysicsWorld& owner, Engine& engine, const PhysicsSettings& settings);
    ~WorldImpl();

    PhysicsWorld& owner_;
    Engine& engine_;
    PhysicsSettings settings_;
    PhysicsStats stats_;

    // --- Registration, from the components.
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void ColliderFlagsChanged(Collider& c);
    void ForcesPending(Rigidbody& rb);   // AddForce or AddTorque left something for the next step
    void AddMover(CharacterMover& m);
    void RemoveMover(CharacterMover& m);
    void MoverChanged(CharacterMover& m);
    void AddConstraint(ParentConstraint& p);
    void RemoveConstraint(ParentConstraint& p);
    void AdoptLiveComponents();
    void DetachAll();

    // --- Collision layers.
    void SetLayerPair(int a, int b, LayerPair pair);
    LayerPair GetLayerPair(int a, int b) const;
    // The filter words of a proxy of that kind (Group) whose colliders are on these layers.
    int FilterGroup(int kind, int layers) const { return kind | (layers << LayerShift); }
    int FilterMask(int kind, int layers) const;
    // The layers that any of these layers meets.
    int MeetsOf(int layers) const;

    // --- Body state, for Rigidbody.
    btRigidBody* LiveBody(const Rigidbody& rb) const;
    Rigidbody* BodyOf(const Collider& c) const;

    // --- Queries and moves.
    void Flush();
    int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers);
    CollisionFlags Move(CharacterMover& m, Vec3 displacement);

    // --- Turns.
    void Step(float dt);
    void ApplyConstraints();
    void ObjectDestroyed(SceneObject& object);

    // --- Bullet.
    std::unique_ptr<PhysicsWorker> worker_;   // first: it outlives everything that hands it jobs
    TriggerPairs triggerPairs_;   // before the broadphase: it outlives it
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    ReservedSolver solver_;
    SteppedWorld world_;
    btCompoundShape emptyShape_;
    LayerFilter layerFilter_;
    // Per layer, the layers it meets, and those it may share a broadphase pair with.
    uint16_t layerMeets_[LayerCount];
    uint16_t layerPairs_[LayerCount];
    bool anyIgnored_ = false;   // some pair of layers is set to Ignore

private:
    uint32_t NextSerial() { return ++serial_ == 0 ? ++serial_ : serial_; }
    BodyRec* FindBodyFor(SceneObject* o) const;
    MoverRec* FindMoverFor(SceneObject* o) const;
    void MarkDirty(ColliderRec* c);
    void MarkDirty(BodyRec* b);
    void MarkSubtreeDirty(SceneObject& root);
    void Detach(ColliderRec* c);
    void BuildShape(ColliderRec* c, Vec3 scale);
    void RebuildBody(BodyRec* b);
    void TakeOut(BodyRec* b);
    bool PlaceColliders(BodyRec* b, Vec3 scale, const btTransform& inverse);
    void SortColliders(BodyRec* b, bool anySolid);
    btCollisionShape* AssembleShape(BodyRec* b);
    bool CompoundStillFits(const BodyRec* b) const;
    void MarkAllDirty();
    void SetMotion(BodyRec* b, btCollisionShape* shape);
    void InsertBody(BodyRec* b);
    void PlaceFollowers(BodyRec* b, const btTransform& pose);
    void RebuildStandalone(ColliderRec* c);
    void RebuildMover(MoverRec* m);
    void RemoveFromWorld(ColliderRec* c);
    void AddToWorld(ColliderRec* c, int group, int flags);
    void AddStandalone(ColliderRec* c);
    void RemoveStandalone(ColliderRec* c);
    void FreeGraveyard();
    void Prime(int bodies);
    void PrimeContacts(std::size_t bodies);

    void PreStep(float dt);
    void PostStep();
    void UpdateFollower(ColliderRec* c, const btTransform& bodyPose, const btTransform& bodyPrev, bool sweep);
    void ScanPairs();
    void CollectEntries(const btCollisionObject* obj, std::vector<Entry>& out, bool forQuery);
    void MakeSide(Side& side, const Entry& e) const;
    void Deliver();
    void Send(Engine::TriggerPhase phase, const Side& self, const Side& other);
    bool SideLive(const Side& s) const;
    void ApplyPending(BodyRec* b, float dt);

    uint32_t serial_ = 0;
    std::vector<BodyRec*> bodies_;            // registered
    std::vector<ColliderRec*> standalone_;    // colliders with an object of their own that follows the object
    std::vector<MoverRec*> movers_;
    std::vector<ParentConstraint*> constraints_;
    std::vector<ColliderRec*> dirtyColliders_;
    std::vector<BodyRec*> dirtyBodies_;
    std::vector<BodyRec*> forcesPending_;   // bodies with forces for the next step
    std::vector<MoverRec*> dirtyMovers_;
    std::vector<std::unique_ptr<BodyRec>> bodyStore_;
    std::vector<std::unique_ptr<ColliderRec>> colliderStore_;
    std::vector<std::unique_ptr<MoverRec>> moverStore_;
    // Records of components that left, re-initialised, for the next ones to be enabled.
    std::vector<std::unique_ptr<BodyRec>> spareBodies_;
    std::vector<std::unique_ptr<ColliderRec>> spareColliders_;
    std::vector<std::unique_ptr<MoverRec>> spareMovers_;
    // Unregistered records, kept until the next physics step so that pointers taken during a
    // step stay valid through its delivery; their Bullet objects are out of the world already.
    std::vector<BodyRec*> deadBodies_;
    std::vector<ColliderRec*> deadColliders_;
    std::vector<MoverRec*> deadMovers_;
    bool dirty_ = false;
    int colliderCount_ = 0;

    std::vector<Pair> pairs_;                 // touching after the last step, by key
    std::vector<Pair> scan_;                  // this step's
    std::vector<Pair> merged_;
    std::vector<Entry> entriesA_, entriesB_;
    std::vector<SceneObject*> scratchObjects_;
    std::vector<Collider*> scratchColliders_;
    std::vector<ParentConstraint*> constraintOrder_;
    std::vector<const btCollisionObject*> candidates_;
    bool delivering_ = false;
    int pairTests_ = 0;
};

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform PoseOf(const SceneObject& o);

// Logs once per process that a physics component was enabled with no world to join.
void NoWorld(const char* what, const SceneObject& o);

// Overlap of two convex shapes (margins included): Bullet distance <= 0.
bool Touching(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb);

// Removes item from a list that records each item's index in item->listIndex.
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

}  // namespace eng::physics_detail
