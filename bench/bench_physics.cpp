// bench_physics: a runner's physics stepped through the engine's physics layer and, in the
// same run, the same bodies stepped with raw Bullet set up as an expert would set it up.
//
// The scene: a table, a pile of cut pieces on it (thin dynamic boxes, each made as the game makes
// a cut piece: its box off the body's origin, so a one-child compound, with drag and its turning
// held to the notes' plane), 40 banknotes flying up
// through the pile and falling back (dynamic bodies whose box is a trigger) and one kinematic
// blade sweeping fast through them (a trigger capsule). Sizes: 100, 200, 400 and 800 bodies
// (pieces and notes; the notes stay 40); the table grows with the pile, so that a piece has
// as many neighbours at every size. Each size runs twice: with the pile awake (no body ever
// sleeps, as in play, where pieces keep landing on it) and with it asleep.
//
// Both sides filter the same pairs: pieces meet the table, each other and the blade; notes
// meet the blade only. The layer does it with collision layers; raw Bullet with its broadphase
// groups and masks, the notes as bodies without contact response and the blade as a ghost
// object without contact response, whose own pair list leads to the manifolds of its pairs
// (cleared before each step so that a leave is seen at once). The blade's contacts mean the
// same on both sides: the layer tests a kinematic trigger over the path it swept in the step,
// and raw Bullet's ghost takes that path's shape (its ball stretched into a capsule from where
// it was to where it is). Both do what
// a game needs each step: move the blade and relaunch fallen notes, step, learn the poses of
// the bodies that moved (the layer writes them to its objects, raw Bullet through motion
// states) and find the blade's trigger enters.
//
// Every case runs first on one core with the layer's worker thread off, as raw Bullet runs, and
// then, where the process may use more cores, with the worker on.
//
// Prints `name: value` lines: per pass, size and pile state the median cost per step of each
// side (ms), their ratio (target at most 1.00 on one core), the cost per piece and how it grows
// from size to size (1.00 is a step that grows as its pile; the pieces more than double, as the
// notes stay 40), the blade's enters on each side, and heap allocations per step of the layer
// (counted on every malloc). The two sides alternate step by step so that both see the same
// machine.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <sched.h>   // Required for: the one-core pass

#include "engine/frame/Engine.h"
#include "engine/physics/Physics.h"
#include "tests/support/HeapCount.h"

extern btScalar gDeactivationTime;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Notes = 40;
constexpr int MeasuredSteps = 600;
constexpr float Dt = eng::Time::FixedStep;
const eng::Vec3 PieceSize(0.5f, 0.02f, 1.0f);
const eng::Vec3 NoteSize(1.0f, 0.5f, 0.6f);
// A cut piece's box lies a quarter of the note's width off its body's origin, and its drag.
const eng::Vec3 PieceCenter(0.25f, 0.0f, 0.0f);
constexpr float PieceDrag = 0.4f;
// The pile's density: pieces per unit of table length.
constexpr float PiecesPerUnit = 12.0f;

// The same numbers for both sides.
struct Script {
    int pieces = 0;
    float tableLength = 0.0f;
    std::vector<eng::Vec3> piecePositions;
    std::vector<eng::Quat> pieceRotations;
    std::vector<eng::Vec3> pieceVelocities;
    std::vector<eng::Vec3> noteSpawns;
    std::vector<float> noteSideways;
    explicit Script(int bodies) : pieces(bodies - Notes) {
        tableLength = std::max(4.0f, static_cast<float>(pieces) / PiecesPerUnit);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i < pieces; ++i) {
            // Dropped in layers along the table, a little apart, so that they settle into a pile.
            const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces) - 0.5f;
            piecePositions.emplace_back(x * (tableLength - 1.0f) + u(rng) * 0.3f, 0.3f + 0.15f * static_cast<float>(i % 4),
                                        u(rng) * 0.5f);
            pieceRotations.push_back(eng::EulerDegrees(0.0f, 0.0f, u(rng) * 20.0f));   // turned in the notes' plane only, as pieces are
            pieceVelocities.emplace_back(u(rng) * 0.5f, 0.0f, u(rng) * 0.2f);
        }
        for (int i = 0; i < Notes; ++i) {
            noteSpawns.emplace_back(-4.0f + 8.0f * static_cast<float>(i) / (Notes - 1), -3.0f - 0.2f * static_cast<float>(i % 7), 0.0f);
            noteSideways.push_back(u(rng) * 0.8f);
        }
    }
    // Where the blade is after step n: fast across the middle of the table and up and down
    // through the notes and into the pile.
    static eng::Vec3 Blade(int n) {
        const float t = static_cast<float>(n) * Dt;
        return eng::Vec3(5.0f * std::sin(t * 9.0f), 2.2f + 2.2f * std::sin(t * 4.1f), 0.0f);
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ============================================================ the engine's physics layer

// The scene's collision layers.
enum Layer : int { TableLayer = 1, PieceLayer = 2, NoteLayer = 3, BladeLayer = 4 };

class CountEnters : public eng::Cloneable<CountEnters> {
public:
    long* enters = nullptr;

protected:
    void OnTriggerEnter(const eng::TriggerContact&) override { ++*enters; }
};

// Relaunches its note when it has fallen below the table, as the spawner hands notes out again.
class Relaunch : public eng::Cloneable<Relaunch> {
public:
    eng::Rigidbody* body = nullptr;
    eng::Vec3 spawn{0.0f};
    float sideways = 0.0f;

protected:
    void OnPhysicsStep(float) override {
        if (Owner().Position().y > -4.0f) return;
        Owner().SetPosition(spawn);
        body->SetVelocity(eng::Vec3(sideways, 13.0f, 0.0f));
    }
};

class SweepBlade : public eng::Cloneable<SweepBlade> {
public:
    int step = 0;

protected:
    void OnPhysicsStep(float) override { Owner().SetPosition(Script::Blade(++step)); }
};

struct LayerSide {
    const Script& s;
    eng::SettingsStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::PhysicsWorld> world;
    std::vector<eng::Rigidbody*> pieces;
    long enters = 0;

    LayerSide(const Script& script, float sleepTime, bool worker) : s(script) {
        store.OpenInMemory();
        eng::EngineServices services;
        services.store = &store;
        engine = std::make_unique<eng::Engine>(services);
        eng::PhysicsSettings settings;
        settings.sleepTime = sleepTime;
        settings.workerThread = worker;
        settings.expectedBodies = s.pieces + Notes + 8;
        world = std::make_unique<eng::PhysicsWorld>(*engine, settings);
        engine->AddScene("bench", [this](eng::Engine& e, eng::Scene&) { Build(e); });
        engine->LoadSceneNow(0);
    }
    ~LayerSide() {
        world.reset();
        engine.reset();
    }

    void Build(eng::Engine& e) {
        // What meets what: pieces the table, each other and the blade; notes the blade only.
        for (int a : {TableLayer, PieceLayer, NoteLayer, BladeLayer})
            for (int b : {TableLayer, PieceLayer, NoteLayer, BladeLayer}) world->SetLayerPair(a, b, eng::LayerPair::Never);
        world->SetLayerPair(PieceLayer, TableLayer, eng::LayerPair::Meet);
        world->SetLayerPair(PieceLayer, PieceLayer, eng::LayerPair::Meet);
        world->SetLayerPair(PieceLayer, BladeLayer, eng::LayerPair::Meet);
        world->SetLayerPair(NoteLayer, BladeLayer, eng::LayerPair::Meet);

        eng::SceneObject& floor = e.CreateObject("Table");
        floor.SetPosition(eng::Vec3(0, -0.5f, 0));
        auto& table = floor.AddComponent<eng::BoxCollider>();
        table.SetSize(eng::Vec3(s.tableLength, 1, 6));
        table.SetLayer(TableLayer);
        for (int i = 0; i < s.pieces; ++i) {
            eng::SceneObject& p = e.CreateObject("Piece");
            p.SetPosition(s.piecePositions[i]);
            p.SetRotation(s.pieceRotations[i]);
            // As the game makes a cut piece: drag, turning only in the notes' plane, and its box
            // off the body's origin (which makes the body's shape a one-child compound).
            auto& rb = p.AddComponent<eng::Rigidbody>();
            rb.SetMass(0.3f);
            rb.SetDrag(PieceDrag);
            rb.SetConstraints(eng::RigidbodyConstraints::FreezeRotationX | eng::RigidbodyConstraints::FreezeRotationY);
            rb.SetVelocity(s.pieceVelocities[i]);
            auto& box = p.AddComponent<eng::BoxCollider>();
            box.SetSize(PieceSize);
            box.SetCenter(PieceCenter);
            box.SetLayer(PieceLayer);
            pieces.push_back(&rb);
        }
        for (int i = 0; i < Notes; ++i) {
            eng::SceneObject& n = e.CreateObject("Note");
            n.SetPosition(eng::Vec3(s.noteSpawns[i].x, -5.0f - 0.37f * static_cast<float>(i), 0.0f));
            auto& rb = n.AddComponent<eng::Rigidbody>();
            auto& box = n.AddComponent<eng::BoxCollider>();
            box.SetSize(NoteSize);
            box.SetTrigger(true);
            box.SetLayer(NoteLayer);
            auto& relaunch = n.AddComponent<Relaunch>();
            relaunch.body = &rb;
            relaunch.spawn = s.noteSpawns[i];
            relaunch.sideways = s.noteSideways[i];
        }
        eng::SceneObject& blade = e.CreateObject("Blade");
        blade.SetPosition(Script::Blade(0));
        blade.AddComponent<eng::Rigidbody>().SetKinematic(true);   // kinematic: its trigger sweeps
        auto& capsule = blade.AddComponent<eng::CapsuleCollider>();
        capsule.SetTrigger(true);
        capsule.SetRadius(0.25f);
        capsule.SetHeight(0.5f);
        capsule.SetDirection(2);
        capsule.SetLayer(BladeLayer);
        blade.AddComponent<CountEnters>().enters = &enters;
        blade.AddComponent<SweepBlade>();
    }
    void Step() { engine->Tick(Dt); }
    int Asleep() const {
        int n = 0;
        for (const eng::Rigidbody* rb : pieces) n += rb->IsSleeping();
        return n;
    }
    void SleepAll() {
        for (eng::Rigidbody* rb : pieces) rb->Sleep();
    }
};

// ============================================================ raw Bullet

// The game's side of a body: where it is, kept up to date by Bullet for the bodies that move.
struct PoseState : btMotionState {
    btTransform pose;
    explicit PoseState(const btTransform& t) : pose(t) {}
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override { pose = t; }
};

enum RawGroup : int { GTable = 1, GPiece = 2, GNote = 4, GBlade = 8 };

struct RawSide {
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    const Script& s;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape tableShape;
    btBoxShape pieceShape{btVector3(0.25f, 0.01f, 0.5f)};
    btCompoundShape pieceCompound{false, 1};   // the box off the body's origin, as the layer makes it
    btBoxShape noteShape{btVector3(0.5f, 0.25f, 0.3f)};
    // The blade's swept shape, made again in place each step (Bullet's capsules keep their
    // size for life): a capsule of the blade's radius along the step's path.
    alignas(16) unsigned char sweptStorage[sizeof(btCapsuleShape)];
    btCapsuleShape* swept = nullptr;
    btVector3 bladeWas{0, 0, 0};
    std::unique_ptr<btRigidBody> table;
    std::vector<std::unique_ptr<PoseState>> states;
    std::vector<std::unique_ptr<btRigidBody>> pieces, notes;
    btPairCachingGhostObject blade;
    btManifoldArray manifolds;
    std::vector<const btCollisionObject*> touching, previous;
    long enters = 0;
    int step = 0;

    explicit RawSide(const Script& script) : s(script), tableShape(btVector3(script.tableLength * 0.5f, 0.5f, 3.0f)) {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_splitImpulse = 1;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        pieceShape.setMargin(0.005f);   // thinner than the piece, as the layer makes it
        // A static body (mass 0), as Bullet's own examples make the ground: it sleeps, so that
        // pairs of it and sleeping pieces cost nothing.
        btRigidBody::btRigidBodyConstructionInfo tableInfo(0, nullptr, &tableShape, btVector3(0, 0, 0));
        tableInfo.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
        table = std::make_unique<btRigidBody>(tableInfo);
        world.addRigidBody(table.get(), GTable, GPiece);
        pieceCompound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(PieceCenter.x, PieceCenter.y, PieceCenter.z)),
                                    &pieceShape);
        btVector3 inertia;
        pieceCompound.calculateLocalInertia(0.3f, inertia);
        // Unity-style drag as Bullet damping, as the layer turns it (the angular one is its default).
        const auto damping = [](float drag) { return 1.0f - std::pow(1.0f + drag * Dt, -1.0f / Dt); };
        const float angularDamping = damping(0.05f);
        states.reserve(static_cast<std::size_t>(s.pieces + Notes));
        for (int i = 0; i < s.pieces; ++i) {
            const eng::Quat q = s.pieceRotations[i];
            const eng::Vec3 p = s.piecePositions[i];
            states.push_back(std::make_unique<PoseState>(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z))));
            btRigidBody::btRigidBodyConstructionInfo info(0.3f, states.back().get(), &pieceCompound, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setLinearVelocity(btVector3(s.pieceVelocities[i].x, s.pieceVelocities[i].y, s.pieceVelocities[i].z));
            body->setDamping(damping(PieceDrag), angularDamping);
            body->setAngularFactor(btVector3(0, 0, 1));   // turns only in the notes' plane
            body->setSleepingThresholds(0.8f, 1.0f);   // the layer's defaults
            world.addRigidBody(body.get(), GPiece, GTable | GPiece | GBlade);
            pieces.push_back(std::move(body));
        }
        noteShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < Notes; ++i) {
            states.push_back(std::make_unique<PoseState>(
                btTransform(btQuaternion::getIdentity(), btVector3(s.noteSpawns[i].x, -5.0f - 0.37f * static_cast<float>(i), 0))));
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, states.back().get(), &noteShape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            body->setDamping(0, angularDamping);
            body->setSleepingThresholds(0.8f, 1.0f);
            world.addRigidBody(body.get(), GNote, GBlade);
            notes.push_back(std::move(body));
        }
        const eng::Vec3 b = Script::Blade(0);
        bladeWas = btVector3(b.x, b.y, b.z);
        swept = ::new (sweptStorage) btCapsuleShape(0.25f, 0.0f);
        blade.setCollisionShape(swept);
        blade.setWorldTransform(btTransform(btQuaternion::getIdentity(), bladeWas));
        blade.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        blade.setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&blade, GBlade, GPiece | GNote);
        manifolds.reserve(16);
        touching.reserve(1024);
        previous.reserve(1024);
    }
    ~RawSide() {
        world.removeCollisionObject(&blade);
        swept->~btCapsuleShape();
        for (auto& body : notes) world.removeRigidBody(body.get());
        for (auto& body : pieces) world.removeRigidBody(body.get());
        world.removeRigidBody(table.get());
    }

    // The manifolds of the blade's pairs, as the world's narrowphase left them.
    template <class F>
    void ForBladeManifolds(F&& f) {
        btOverlappingPairCache* cache = world.getPairCache();
        btBroadphasePairArray& pairs = blade.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair* p = cache->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
            if (!p || !p->m_algorithm) continue;
            manifolds.resize(0);
            p->m_algorithm->getAllContactManifolds(manifolds);
            for (int k = 0; k < manifolds.size(); ++k) f(manifolds[k]);
        }
    }

    void Step() {
        const eng::Vec3 b = Script::Blade(++step);
        const btVector3 now(b.x, b.y, b.z);
        const btVector3 path = now - bladeWas;
        const btScalar length = path.length();
        swept->~btCapsuleShape();
        swept = ::new (sweptStorage) btCapsuleShape(0.25f, length);
        const btQuaternion along = length > 1e-6f ? shortestArcQuat(btVector3(0, 1, 0), path / length) : btQuaternion::getIdentity();
        blade.setWorldTransform(btTransform(along, (now + bladeWas) * 0.5f));
        bladeWas = now;
        for (int i = 0; i < Notes; ++i) {
            btRigidBody* n = notes[static_cast<std::size_t>(i)].get();
            if (n->getWorldTransform().getOrigin().y() > -4.0f) continue;
            n->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.noteSpawns[i].x, s.noteSpawns[i].y, 0)));
            n->setLinearVelocity(btVector3(s.noteSideways[i], 13.0f, 0));
            n->activate(true);
        }
        // A trigger's stale contact points would outlive the overlap for several steps.
        ForBladeManifolds([](btPersistentManifold* m) { m->clearManifold(); });
        world.stepSimulation(Dt, 0, Dt);
        previous.swap(touching);
        touching.clear();
        ForBladeManifolds([&](btPersistentManifold* m) {
            const btCollisionObject* other = m->getBody0() == &blade ? m->getBody1() : m->getBody0();
            for (int k = 0; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() <= 0) {
                    touching.push_back(other);
                    break;
                }
        });
        std::sort(touching.begin(), touching.end());
        std::size_t i = 0;
        for (const btCollisionObject* o : touching) {
            while (i < previous.size() && previous[i] < o) ++i;
            enters += i == previous.size() || previous[i] != o;
        }
    }
    int Asleep() const {
        int n = 0;
        for (const auto& body : pieces) n += body->getActivationState() == ISLAND_SLEEPING;
        return n;
    }
    void SleepAll() {
        for (auto& body : pieces) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->setActivationState(ISLAND_SLEEPING);
        }
    }
};

struct Result {
    double layerMs = 0.0, rawMs = 0.0, allocationsPerStep = 0.0;
    long layerEnters = 0, rawEnters = 0;
    int layerAsleep = 0, rawAsleep = 0, pieces = 0;
};

Result Run(int bodies, bool awake, bool worker) {
    const Script script(bodies);
    // Bullet keeps one deactivation time for the process: both sides share it. Awake, no body
    // ever qualifies for sleep.
    const float sleepTime = awake ? 1e30f : 1.0f;
    LayerSide layer(script, sleepTime, worker);
    RawSide raw(script);
    gDeactivationTime = sleepTime;

    // Warm-up: the pile settles (asleep: until every piece sleeps on both sides, or 15 s).
    for (int n = 0; n < 3000; ++n) {
        layer.Step();
        raw.Step();
        const bool allAsleep = layer.Asleep() == script.pieces && raw.Asleep() == script.pieces;
        if (n >= 300 && (awake || allAsleep || n >= 900)) break;
    }
    // A pile of pieces held in the notes' plane settles, but a few of its pieces may go on
    // creeping for a long while, on one side and not the other: the asleep case puts every
    // piece to sleep on both sides once the pile has settled, so that both measure the same pile.
    if (!awake) {
        layer.SleepAll();
        raw.SleepAll();
        layer.Step();
        raw.Step();
    }
    layer.enters = raw.enters = 0;
    std::vector<double> layerMs, rawMs;
    layerMs.reserve(MeasuredSteps);
    rawMs.reserve(MeasuredSteps);
    uint64_t allocations = 0;
    for (int n = 0; n < MeasuredSteps; ++n) {
        const uint64_t a0 = eng::test::HeapAllocations();
        layer.Step();
        allocations += eng::test::HeapAllocations() - a0;
        layerMs.push_back(layer.world->Stats().lastStepSeconds * 1e3);
        const Clock::time_point t0 = Clock::now();
        raw.Step();
        rawMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    Result r;
    r.layerMs = Median(layerMs);
    r.rawMs = Median(rawMs);
    r.allocationsPerStep = static_cast<double>(allocations) / MeasuredSteps;
    r.layerEnters = layer.enters;
    r.rawEnters = raw.enters;
    r.layerAsleep = layer.Asleep();
    r.rawAsleep = raw.Asleep();
    r.pieces = script.pieces;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // --pile awake|asleep and --bodies N keep to one case (for a profiler).
    std::vector<bool> piles{true, false};
    std::vector<int> sizes{100, 200, 400, 800};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--pile" && (value == "awake" || value == "asleep")) {
            piles = {value == "awake"};
        } else if (flag == "--bodies" && std::atoi(value.c_str()) > Notes && std::atoi(value.c_str()) <= 4000) {
            sizes = {std::atoi(value.c_str())};
        } else {
            std::fprintf(stderr, "usage: bench_physics [--pile awake|asleep] [--bodies N]   (N from %d to 4000)\n", Notes + 1);
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: bench_physics [--pile awake|asleep] [--bodies N]\n");
        return 2;
    }
    std::printf("physics_measured_steps: %d\n", MeasuredSteps);
    std::printf("physics_notes: %d\n", Notes);
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) CPU_ZERO(&allowed);
    const int cores = std::max(1, CPU_COUNT(&allowed));
    int firstCore = 0;
    while (firstCore < CPU_SETSIZE && !CPU_ISSET(firstCore, &allowed)) ++firstCore;
    // First on one core with the layer's worker thread off (raw Bullet has none), then, where
    // there are more, with the worker on: the layer's second thread is its own advantage.
    struct Pass {
        const char* name;
        bool worker;
    };
    std::vector<Pass> passes{{"one_core", false}};
    if (cores > 1) passes.push_back({"worker", true});
    for (const Pass& pass : passes) {
        cpu_set_t use = allowed;
        if (!pass.worker) {
            CPU_ZERO(&use);
            CPU_SET(firstCore, &use);
        }
        sched_setaffinity(0, sizeof(use), &use);
        std::printf("physics_%s_cores_used: %d\n", pass.name, pass.worker ? cores : 1);
        double worstRatio = 0.0;
        for (const bool awake : piles) {
            const std::string pile = std::string(pass.name) + "_" + (awake ? "awake" : "asleep");
            const char* p = pile.c_str();
            Result previous;
            for (const int bodies : sizes) {
                const Result r = Run(bodies, awake, pass.worker);
                const double ratio = r.layerMs / r.rawMs;
                worstRatio = std::max(worstRatio, ratio);
                std::printf("physics_%s_%d_pieces: %d\n", p, bodies, r.pieces);
                std::printf("physics_%s_%d_layer_ms_per_step: %.4f\n", p, bodies, r.layerMs);
                std::printf("physics_%s_%d_raw_bullet_ms_per_step: %.4f\n", p, bodies, r.rawMs);
                std::printf("physics_%s_%d_layer_over_raw: %.2f\n", p, bodies, ratio);
                std::printf("physics_%s_%d_layer_us_per_piece: %.3f\n", p, bodies, 1e3 * r.layerMs / r.pieces);
                if (previous.pieces > 0) {
                    // The notes stay 40, so the pieces more than double from size to size: the
                    // cost per piece is what tells whether a step grows faster than its pile.
                    const double pieces = static_cast<double>(r.pieces) / previous.pieces;
                    std::printf("physics_%s_%d_piece_growth: %.2f\n", p, bodies, pieces);
                    std::printf("physics_%s_%d_layer_per_piece_growth: %.2f\n", p, bodies,
                                (r.layerMs / r.pieces) / (previous.layerMs / previous.pieces));
                    std::printf("physics_%s_%d_raw_bullet_per_piece_growth: %.2f\n", p, bodies,
                                (r.rawMs / r.pieces) / (previous.rawMs / previous.pieces));
                }
                std::printf("physics_%s_%d_pieces_asleep_layer: %d\n", p, bodies, r.layerAsleep);
                std::printf("physics_%s_%d_pieces_asleep_raw_bullet: %d\n", p, bodies, r.rawAsleep);
                std::printf("physics_%s_%d_blade_enters_layer: %ld\n", p, bodies, r.layerEnters);
                std::printf("physics_%s_%d_blade_enters_raw_bullet: %ld\n", p, bodies, r.rawEnters);
                std::printf("physics_%s_%d_layer_heap_allocations_per_step: %.4f\n", p, bodies, r.allocationsPerStep);
                previous = r;
            }
        }
        std::printf("physics_worst_layer_over_raw_%s: %.2f\n", pass.name, worstRatio);
    }
    sched_setaffinity(0, sizeof(allowed), &allowed);
    return 0;
}
