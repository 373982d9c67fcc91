// bench_physics: one runner scene's physics, stepped through the engine's physics layer and,
// in the same run, the same bodies stepped with raw Bullet calls. 90 cut pieces resting in a
// pile on the table, 40 banknotes flying up and falling back (dynamic bodies with trigger
// boxes), one kinematic blade sweeping fast through them (a trigger capsule), 3000 steps of
// 0.02 s after the pile has come to rest. Both sides do the same work a game needs: step the
// world and find the touching trigger pairs of the step (the raw side reads them from
// Bullet's manifolds, cleared before each step so that leaves are exact).
//
// Prints `name: value` lines: median and 95th-percentile cost per step of each side, their
// ratio (target: the layer within 1.3x of raw Bullet), and heap allocations per step of the
// layer after warm-up (target 0; counted by wrapping malloc, which Bullet and operator new
// both end in). The two sides alternate step by step so that both see the same machine.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "engine/frame/Engine.h"
#include "engine/physics/Physics.h"
#include "tests/support/HeapCount.h"

extern btScalar gDeactivationTime;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Pieces = 90;
constexpr int Notes = 40;
constexpr int Steps = 3000;
constexpr float Dt = eng::Time::FixedStep;
const eng::Vec3 PieceSize(0.5f, 0.02f, 1.0f);
const eng::Vec3 NoteSize(1.0f, 0.5f, 0.6f);

// The same numbers for both sides.
struct Script {
    std::vector<eng::Vec3> piecePositions;
    std::vector<eng::Quat> pieceRotations;
    std::vector<eng::Vec3> pieceVelocities;
    std::vector<eng::Vec3> noteSpawns;
    std::vector<float> noteSideways;
    Script() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i < Pieces; ++i) {
            piecePositions.emplace_back(u(rng) * 3.0f, 1.0f + 0.03f * static_cast<float>(i), u(rng) * 0.5f);
            pieceRotations.push_back(eng::EulerDegrees(u(rng) * 60.0f, u(rng) * 180.0f, u(rng) * 60.0f));
            pieceVelocities.emplace_back(u(rng), 0.0f, u(rng) * 0.3f);
        }
        for (int i = 0; i < Notes; ++i) {
            noteSpawns.emplace_back(-4.0f + 8.0f * static_cast<float>(i) / (Notes - 1), -3.0f - 0.2f * static_cast<float>(i % 7), 0.0f);
            noteSideways.push_back(u(rng) * 0.8f);
        }
    }
    // Where the blade is after step n: fast across the table and up and down through the notes.
    static eng::Vec3 Blade(int n) {
        const float t = static_cast<float>(n) * Dt;
        return eng::Vec3(5.0f * std::sin(t * 9.0f), 2.5f + 2.0f * std::sin(t * 4.1f), 0.0f);
    }
};
const Script& TheScript() {
    static const Script script;
    return script;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// ============================================================ the engine's physics layer

struct Counter {
    long enters = 0, leaves = 0;
};

class CountContacts : public eng::Cloneable<CountContacts> {
public:
    Counter* counter = nullptr;

protected:
    void OnTriggerEnter(const eng::TriggerContact&) override { ++counter->enters; }
    void OnTriggerLeave(const eng::TriggerContact&) override { ++counter->leaves; }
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

struct Layer {
    eng::SettingsStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::PhysicsWorld> world;
    std::vector<eng::Rigidbody*> pieces;
    Counter counter;

    Layer() {
        store.OpenInMemory();
        eng::EngineServices services;
        services.store = &store;
        engine = std::make_unique<eng::Engine>(services);
        world = std::make_unique<eng::PhysicsWorld>(*engine);
        engine->AddScene("bench", [this](eng::Engine& e, eng::Scene&) { Build(e); });
        engine->LoadSceneNow(0);
    }
    ~Layer() {
        world.reset();
        engine.reset();
    }

    void Build(eng::Engine& e) {
        const Script& s = TheScript();
        eng::SceneObject& floor = e.CreateObject("Floor");
        floor.SetPosition(eng::Vec3(0, -0.5f, 0));
        floor.AddComponent<eng::BoxCollider>().SetSize(eng::Vec3(40, 1, 40));
        for (int i = 0; i < Pieces; ++i) {
            eng::SceneObject& p = e.CreateObject("Piece");
            p.SetPosition(s.piecePositions[i]);
            p.SetRotation(s.pieceRotations[i]);
            auto& rb = p.AddComponent<eng::Rigidbody>();
            rb.SetMass(0.3f);
            rb.SetVelocity(s.pieceVelocities[i]);
            p.AddComponent<eng::BoxCollider>().SetSize(PieceSize);
            pieces.push_back(&rb);
        }
        for (int i = 0; i < Notes; ++i) {
            eng::SceneObject& n = e.CreateObject("Note");
            n.SetPosition(eng::Vec3(s.noteSpawns[i].x, -5.0f - 0.37f * static_cast<float>(i), 0.0f));
            auto& rb = n.AddComponent<eng::Rigidbody>();
            auto& box = n.AddComponent<eng::BoxCollider>();
            box.SetSize(NoteSize);
            box.SetTrigger(true);
            auto& relaunch = n.AddComponent<Relaunch>();
            relaunch.body = &rb;
            relaunch.spawn = s.noteSpawns[i];
            relaunch.sideways = s.noteSideways[i];
        }
        eng::SceneObject& blade = e.CreateObject("Blade");
        blade.SetTag("Blade");
        blade.SetPosition(Script::Blade(0));
        blade.AddComponent<eng::Rigidbody>().SetKinematic(true);   // kinematic: its trigger sweeps
        auto& capsule = blade.AddComponent<eng::CapsuleCollider>();
        capsule.SetTrigger(true);
        capsule.SetRadius(0.25f);
        capsule.SetHeight(0.5f);
        capsule.SetDirection(2);
        blade.AddComponent<CountContacts>().counter = &counter;
        blade.AddComponent<SweepBlade>();
    }
    int Asleep() const {
        int n = 0;
        for (const eng::Rigidbody* rb : pieces) n += rb->IsSleeping();
        return n;
    }
};

// ============================================================ raw Bullet

struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btBoxShape pieceShape{btVector3(0.25f, 0.01f, 0.5f)};
    btBoxShape noteShape{btVector3(0.5f, 0.25f, 0.3f)};
    btCapsuleShapeZ bladeShape{0.25f, 0.0f};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> pieces, notes;
    std::unique_ptr<btRigidBody> blade;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> touching, previous;
    long enters = 0, leaves = 0;
    int step = 0;

    Raw() {
        const Script& s = TheScript();
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        pieceShape.setMargin(0.005f);
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        btVector3 inertia;
        pieceShape.calculateLocalInertia(0.3f, inertia);
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * Dt, -1.0f / Dt);   // the layer's default angular drag
        for (int i = 0; i < Pieces; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(0.3f, nullptr, &pieceShape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            const eng::Quat q = s.pieceRotations[i];
            const eng::Vec3 p = s.piecePositions[i];
            body->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
            body->setLinearVelocity(btVector3(s.pieceVelocities[i].x, s.pieceVelocities[i].y, s.pieceVelocities[i].z));
            body->setDamping(0, angularDamping);
            world.addRigidBody(body.get());
            pieces.push_back(std::move(body));
        }
        noteShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < Notes; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &noteShape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                btVector3(s.noteSpawns[i].x, -5.0f - 0.37f * static_cast<float>(i), 0)));
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            body->setDamping(0, angularDamping);
            world.addRigidBody(body.get());
            notes.push_back(std::move(body));
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &bladeShape, btVector3(0, 0, 0));
        blade = std::make_unique<btRigidBody>(info);
        const eng::Vec3 b = Script::Blade(0);
        blade->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.x, b.y, b.z)));
        blade->setCollisionFlags(blade->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        blade->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(blade.get());
        touching.reserve(1024);
        previous.reserve(1024);
    }
    ~Raw() {
        world.removeRigidBody(blade.get());
        for (auto& b : notes) world.removeRigidBody(b.get());
        for (auto& b : pieces) world.removeRigidBody(b.get());
        world.removeCollisionObject(&floor);
    }

    static bool IsTrigger(const btCollisionObject* o) { return !o->hasContactResponse(); }

    void Step() {
        const Script& s = TheScript();
        const eng::Vec3 b = Script::Blade(++step);
        blade->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.x, b.y, b.z)));
        for (int i = 0; i < Notes; ++i) {
            btRigidBody* n = notes[i].get();
            if (n->getWorldTransform().getOrigin().y() > -4.0f) continue;
            n->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.noteSpawns[i].x, s.noteSpawns[i].y, 0)));
            n->setLinearVelocity(btVector3(s.noteSideways[i], 13.0f, 0));
            n->activate(true);
        }
        // Stale trigger contacts would outlive the overlap for several steps.
        const int before = dispatcher.getNumManifolds();
        for (int i = 0; i < before; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (IsTrigger(m->getBody0()) || IsTrigger(m->getBody1())) m->clearManifold();
        }
        world.stepSimulation(Dt, 0, Dt);
        previous.swap(touching);
        touching.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* c = m->getBody1();
            if (!IsTrigger(a) && !IsTrigger(c)) continue;
            for (int k = 0; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() <= 0) {
                    touching.emplace_back(std::min(a, c), std::max(a, c));
                    break;
                }
        }
        std::sort(touching.begin(), touching.end());
        // Count what a game would be told, with blade contacts as the layer's side counts them.
        std::size_t i = 0, j = 0;
        while (i < previous.size() || j < touching.size()) {
            if (j == touching.size() || (i < previous.size() && previous[i] < touching[j])) {
                leaves += IsBlade(previous[i++]);
            } else if (i == previous.size() || touching[j] < previous[i]) {
                enters += IsBlade(touching[j++]);
            } else {
                ++i;
                ++j;
            }
        }
    }
    bool IsBlade(const std::pair<const btCollisionObject*, const btCollisionObject*>& p) const {
        return p.first == blade.get() || p.second == blade.get();
    }
    int Asleep() const {
        int n = 0;
        for (const auto& b : pieces) n += b->getActivationState() == ISLAND_SLEEPING;
        return n;
    }
};

}  // namespace

int main() {
    const long atStart = static_cast<long>(eng::test::HeapAllocations());
    Layer layer;
    Raw raw;
    // The count works: building the two worlds allocates.
    std::printf("heap_allocations_while_building: %ld\n", static_cast<long>(eng::test::HeapAllocations()) - atStart);
    gDeactivationTime = 1.0f;   // as the layer's default (Bullet keeps one value per process)

    // Warm-up: the pile comes to rest; notes and blade run as they will when measured.
    int warm = 0;
    for (; warm < 1000; ++warm) {
        layer.engine->Tick(Dt);
        raw.Step();
        if (warm > 200 && layer.Asleep() == Pieces && raw.Asleep() == Pieces) break;
    }
    for (int i = 0; i < 100; ++i) {
        layer.engine->Tick(Dt);
        raw.Step();
    }
    layer.counter = Counter();
    raw.enters = raw.leaves = 0;

    std::vector<double> layerStep, layerTick, rawStep;
    layerStep.reserve(Steps);
    layerTick.reserve(Steps);
    rawStep.reserve(Steps);
    long layerAllocations = 0, rawAllocations = 0;
    for (int n = 0; n < Steps; ++n) {
        long a0 = static_cast<long>(eng::test::HeapAllocations());
        Clock::time_point t0 = Clock::now();
        layer.engine->Tick(Dt);
        Clock::time_point t1 = Clock::now();
        long a1 = static_cast<long>(eng::test::HeapAllocations());
        raw.Step();
        Clock::time_point t2 = Clock::now();
        long a2 = static_cast<long>(eng::test::HeapAllocations());
        layerAllocations += a1 - a0;
        rawAllocations += a2 - a1;
        layerTick.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        layerStep.push_back(layer.world->Stats().lastStepSeconds * 1e6);
        rawStep.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }

    const double layerMedian = Median(layerStep), rawMedian = Median(rawStep);
    std::printf("physics_steps: %d\n", Steps);
    std::printf("warm_up_steps: %d\n", warm + 100);
    std::printf("bodies: %d pieces, %d notes, 1 blade\n", Pieces, Notes);
    std::printf("layer_step_median_us: %.1f\n", layerMedian);
    std::printf("layer_step_p95_us: %.1f\n", Percentile(layerStep, 0.95));
    std::printf("layer_engine_tick_median_us: %.1f\n", Median(layerTick));
    std::printf("raw_bullet_step_median_us: %.1f\n", rawMedian);
    std::printf("raw_bullet_step_p95_us: %.1f\n", Percentile(rawStep, 0.95));
    std::printf("layer_over_raw_median: %.2f\n", layerMedian / rawMedian);
    std::printf("heap_allocations_per_step: %.4f\n", static_cast<double>(layerAllocations) / Steps);
    std::printf("raw_bullet_heap_allocations_per_step: %.4f\n", static_cast<double>(rawAllocations) / Steps);
    std::printf("pieces_asleep_layer: %d\n", layer.Asleep());
    std::printf("pieces_asleep_raw: %d\n", raw.Asleep());
    std::printf("blade_trigger_enters_layer: %ld\n", layer.counter.enters);
    std::printf("blade_trigger_enters_raw: %ld\n", raw.enters);
    std::printf("trigger_pairs_last_step_layer: %d\n", layer.world->Stats().triggerPairs);
    return 0;
}
