// The world's solver against Bullet's own, to the bit: single rows of each kind against Bullet's
// scalar rows (limits hit and not, a fixed body, no penetration, a row without mass), and a whole
// tumbling pile with a joint stepped side by side by both solvers, with the split-impulse passes
// on a worker thread and without. A row that sums in another order drifts in the last bit
// within a few steps of the pile.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/detail/PhysicsWorker.h"
#include "engine/physics/detail/SolverRows.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng::physics_detail {
namespace {

// Bullet's scalar rows, as its solver is made with them.
class BulletRows : public btSequentialImpulseConstraintSolver {
public:
    btSingleConstraintRowSolver Generic() { return getScalarConstraintRowSolverGeneric(); }
    btSingleConstraintRowSolver LowerLimit() { return getScalarConstraintRowSolverLowerLimit(); }
    btSingleConstraintRowSolver Push() { return m_resolveSplitPenetrationImpulse; }
};

btVector3 RandomVector(std::mt19937& rng, float scale) {
    std::uniform_real_distribution<float> u(-scale, scale);
    btVector3 v(u(rng), u(rng), u(rng));
    v.m_floats[3] = u(rng);  // the unused lane holds whatever it holds, and must keep it
    return v;
}

void Fill(std::mt19937& rng, btSolverBody& body, btRigidBody* original) {
    // The test compares whole structs byte by byte, so padding and the fields not set below must
    // start out with known contents.
    std::memset(static_cast<void*>(&body), 0, sizeof(body));
    body.m_deltaLinearVelocity = RandomVector(rng, 2.0f);
    body.m_deltaAngularVelocity = RandomVector(rng, 2.0f);
    body.m_pushVelocity = RandomVector(rng, 0.5f);
    body.m_turnVelocity = RandomVector(rng, 0.5f);
    // No original body stands for a fixed one: its inverse mass is zero, and Bullet leaves its
    // velocities alone when it applies an impulse.
    body.m_invMass = original ? RandomVector(rng, 3.0f) : btVector3(0, 0, 0);
    // About half of the bodies are locked along z, and the angular factor halves y, so a row that
    // left a factor out would give other velocities.
    body.m_linearFactor = btVector3(1, 1, std::uniform_int_distribution<int>(0, 1)(rng) ? 1.0f : 0.0f);
    body.m_angularFactor = btVector3(1, 0.5f, 1);
    body.m_linearFactor.m_floats[3] = 1.0f;  // w lanes that would leak into w if added
    body.m_angularFactor.m_floats[3] = 2.0f;
    body.m_originalBody = original;
}

struct RowCase {
    const char* name;
    RowKind kind;
    float appliedFrom, appliedTo;  // the impulse already applied, drawn in this range
    float lower, upper;
    bool staticB;
    bool noPenetration;
    bool massless;  // a row with a zero jacobian: the residual is not a number
};

TEST(SolverRows, EachRowMatchesBulletsScalarRowToTheBit) {
    // The ranges steer each row into its branch. Friction that starts between -3 and 3 with limits
    // of 0.2 mostly has to be clamped, while a start within 0.1 is far from limits of 50; contacts
    // have a lower limit of 0, so an impulse that would pull is cut to it.
    const RowCase cases[] = {
        {"friction inside its limits", RowKind::Generic, -0.1f, 0.1f, -50.0f, 50.0f, false, false, false},
        {"friction at its limits", RowKind::Generic, -3.0f, 3.0f, -0.2f, 0.2f, false, false, false},
        {"friction on a fixed body", RowKind::Generic, -1.0f, 1.0f, -0.5f, 0.5f, true, false, false},
        {"contact pushing or letting go", RowKind::LowerLimit, 0.0f, 2.0f, 0.0f, 1e30f, false, false, false},
        {"contact on a fixed body", RowKind::LowerLimit, 0.0f, 2.0f, 0.0f, 1e30f, true, false, false},
        {"contact without mass", RowKind::LowerLimit, 0.0f, 2.0f, 0.0f, 1e30f, false, false, true},
        {"push out of a penetration", RowKind::Push, 0.0f, 1.0f, 0.0f, 1e30f, false, false, false},
        {"push with nothing to push", RowKind::Push, 0.0f, 1.0f, 0.0f, 1e30f, false, true, false},
        {"push without mass", RowKind::Push, 0.0f, 1.0f, 0.0f, 1e30f, true, true, true},
    };
    BulletRows bullet;
    // Only the address of this body is used, to mark a solver body as movable, so it needs neither
    // a shape nor a motion state.
    btRigidBody anyBody(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr));
    std::mt19937 rng(7);
    for (const RowCase& rc : cases) {
        SCOPED_TRACE(rc.name);
        std::uniform_real_distribution<float> applied(rc.appliedFrom, rc.appliedTo), rhs(-2.0f, 2.0f);
        for (int trial = 0; trial < 400; ++trial) {
            btSolverBody a, b;
            Fill(rng, a, &anyBody);
            Fill(rng, b, rc.staticB ? nullptr : &anyBody);
            btSolverConstraint c;
            std::memset(static_cast<void*>(&c), 0, sizeof(c));
            c.m_contactNormal1 = RandomVector(rng, 1.0f);
            c.m_contactNormal2 = -c.m_contactNormal1;
            c.m_contactNormal2.m_floats[3] = 0.25f;
            c.m_relpos1CrossNormal = RandomVector(rng, 0.5f);
            c.m_relpos2CrossNormal = RandomVector(rng, 0.5f);
            c.m_angularComponentA = RandomVector(rng, 4.0f);
            c.m_angularComponentB = RandomVector(rng, 4.0f);
            c.m_appliedImpulse = applied(rng);
            c.m_appliedPushImpulse = applied(rng);
            c.m_jacDiagABInv = rc.massless ? 0.0f : std::uniform_real_distribution<float>(0.05f, 3.0f)(rng);
            c.m_rhs = rhs(rng);
            // Every third trial, starting with 0, has no softness term, so the impulse already
            // applied does not feed back into the row's correction.
            c.m_cfm = trial % 3 == 0 ? 0.0f : 0.01f;
            c.m_lowerLimit = rc.lower;
            c.m_upperLimit = rc.upper;
            c.m_rhsPenetration = rc.noPenetration ? 0.0f : rhs(rng);

            // Solving writes to the bodies and the row, so Bullet's copies are taken before the
            // first call.
            btSolverBody a2 = a, b2 = b;
            btSolverConstraint c2 = c;
            btScalar mine = 0, theirs = 0;
            switch (rc.kind) {
                case RowKind::Generic:
                    mine = SolveRow<RowKind::Generic>(a, b, c);
                    theirs = bullet.Generic()(a2, b2, c2);
                    break;
                case RowKind::LowerLimit:
                    mine = SolveRow<RowKind::LowerLimit>(a, b, c);
                    theirs = bullet.LowerLimit()(a2, b2, c2);
                    break;
                case RowKind::Push:
                    mine = SolveRow<RowKind::Push>(a, b, c);
                    theirs = bullet.Push()(a2, b2, c2);
                    break;
            }
            // Bits are compared, not values: a residual that is not a number does not equal
            // itself, and 0 equals -0, so == could fail on a match or miss a difference. In the
            // structs below, the bytes include the w lanes too.
            ASSERT_EQ(0, std::memcmp(&mine, &theirs, sizeof(mine))) << "residual, trial " << trial;
            ASSERT_EQ(0, std::memcmp(&a, &a2, sizeof(a))) << "body A, trial " << trial;
            ASSERT_EQ(0, std::memcmp(&b, &b2, sizeof(b))) << "body B, trial " << trial;
            ASSERT_EQ(0, std::memcmp(&c, &c2, sizeof(c))) << "row, trial " << trial;
        }
    }
}

// A Bullet world of its own, with the given solver: ground, a hinged lid, and a heap of boxes
// (some off-centre in compounds, as the game's cut halves are; some rolling) dropped onto it.
struct PileWorld {
    explicit PileWorld(std::unique_ptr<btConstraintSolver> s) : solver(std::move(s)) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &config);
        // Split impulses move deep penetration into separate push rows, the passes that the worker
        // is given in one of the two runs.
        world->getSolverInfo().m_splitImpulse = 1;
        ground = std::make_unique<btBoxShape>(btVector3(5.0f, 0.5f, 5.0f));
        box = std::make_unique<btBoxShape>(btVector3(0.3f, 0.05f, 0.15f));
        Add(0.0f, ground.get(), btVector3(0.0f, -0.5f, 0.0f));
        // The seed is fixed, so two PileWorlds start with the same bodies in the same order; the
        // comparison by index rests on that.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(-0.6f, 0.6f);
        for (int i = 0; i < 60; ++i) {
            btCollisionShape* shape = box.get();
            // Every third body holds the box 0.15 off along x while its mass stays centred on the
            // body's origin. The compound is kept in compounds, since the body only points to its
            // shape.
            if (i % 3 == 0) {
                compounds.push_back(std::make_unique<btCompoundShape>(false, 1));
                compounds.back()->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.15f, 0.0f, 0.0f)),
                                                box.get());
                shape = compounds.back().get();
            }
            // Boxes are 0.1 thick and start 0.12 apart in height, from 0.3 to 7.38, so none
            // overlap before the first step.
            btRigidBody& body = Add(0.2f, shape, btVector3(u(rng), 0.3f + 0.12f * static_cast<float>(i), u(rng)));
            body.setAngularVelocity(btVector3(u(rng), u(rng), u(rng)) * 5.0f);
            if (i % 7 == 0) body.setRollingFriction(0.05f);
        }
        btRigidBody& lid = Add(0.5f, box.get(), btVector3(1.5f, 1.0f, 0.0f));
        // The pivot is on the lid's edge, 0.3 from its centre, and the hinge is given one body, so
        // its other side is the fixed world.
        hinge = std::make_unique<btHingeConstraint>(lid, btVector3(-0.3f, 0.0f, 0.0f), btVector3(0, 0, 1));
        world->addConstraint(hinge.get());
    }
    // The bodies and the hinge are declared after the world and so are destroyed before it. They
    // have to be taken out here, while all of them exist, or the world would be left with dangling
    // pointers when its own destructor runs. The hinge goes first because it refers to the lid.
    ~PileWorld() {
        world->removeConstraint(hinge.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }
    btRigidBody& Add(float mass, btCollisionShape* shape, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        // The reference stays good through later calls: growing the vector moves the owning
        // pointers, not the bodies.
        return *bodies.back();
    }

    // The order of these members matters: the dispatcher is built from config, and the world keeps
    // raw pointers to the first four, so they must be declared before it in order to outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btBoxShape> ground, box;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btHingeConstraint> hinge;
};

// With and without the worker thread for the split-impulse passes.
class SolverPile : public ::testing::TestWithParam<bool> {};

TEST_P(SolverPile, APileSolvedByTheWorldsSolverMovesExactlyAsBulletsDoes) {
    PileWorld bullet(std::make_unique<btSequentialImpulseConstraintSolver>());
    // Declared before the solver that uses it, so that it is destroyed after it.
    PhysicsWorker worker;
    auto solver = std::make_unique<ReservedSolver>();
    solver->UseWorker(GetParam() ? &worker : nullptr);
    PileWorld ours(std::move(solver));
    int contactsSeen = 0;
    for (int step = 0; step < 300; ++step) {
        // With 0 as the most substeps, Bullet takes exactly one step of the time given, without
        // its own accumulator. Both worlds thus stay at the same moment.
        bullet.world->stepSimulation(1.0f / 60.0f, 0);
        ours.world->stepSimulation(1.0f / 60.0f, 0);
        contactsSeen = std::max(contactsSeen, ours.dispatcher.getNumManifolds());
        for (std::size_t i = 0; i < ours.bodies.size(); ++i) {
            const btRigidBody& a = *bullet.bodies[i];
            const btRigidBody& b = *ours.bodies[i];
            ASSERT_EQ(0, std::memcmp(&a.getWorldTransform(), &b.getWorldTransform(), sizeof(btTransform)))
                << "body " << i << " at step " << step;
            ASSERT_EQ(0, std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3)))
                << "body " << i << " at step " << step;
            ASSERT_EQ(0, std::memcmp(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3)))
                << "body " << i << " at step " << step;
        }
    }
    // Exact agreement means little if the boxes scatter and few contact rows are solved, so the
    // heap must reach more than 60 manifolds at once among its 62 bodies.
    EXPECT_GT(contactsSeen, 60) << "the pile never came to lie in a heap";
}

INSTANTIATE_TEST_SUITE_P(Worker, SolverPile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithWorker" : "OnOneThread"; });

}  // namespace
}  // namespace eng::physics_detail
