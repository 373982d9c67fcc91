// Sphere overlap queries, the world's lifetime, and its adoption of components that were
// live before it existed.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsKit.h"

namespace eng::test {
namespace {

// Compares addresses, so a match means that very collider. The order in which a query lists its
// hits doesn't matter to the tests.
bool Has(const std::vector<Collider*>& list, const Collider* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

TEST(Query, OverlapSphereFindsTheCollidersThatTouchIt) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
    auto& floorBox = AddBox(floor, Vec3(20, 1, 20));
    SceneObject& note = Place(w, "Note", Vec3(0, 3, 0));
    note.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& noteBox = AddBox(note, Vec3(1.0f), true);
    SceneObject& far = Place(w, "Far", Vec3(50, 50, 0));
    auto& farBox = AddBox(far, Vec3(1.0f));
    // Sits well inside the first query's sphere, so being disabled is the only thing that can keep
    // it out of the hits.
    SceneObject& off = Place(w, "Off", Vec3(0, 1, 0));
    auto& offBox = AddBox(off, Vec3(1.0f));
    offBox.SetEnabled(false);
    // A piece: a body whose collider sits on a child.
    SceneObject& piece = Place(w, "Piece", Vec3(1, 1, 0));
    auto& pieceBody = piece.AddComponent<Rigidbody>();
    pieceBody.SetUseGravity(false);
    SceneObject& half = w.engine().CreateObject("Half", &piece);
    auto& halfBox = AddBox(half, Vec3(0.5f));

    std::vector<Collider*> hits;
    // No step has run yet, so the query must already see colliders that were just added. The
    // sphere reaches down to y = 2 - 2.1 = -0.1, which is 0.1 below the floor's top at 0. The
    // half's centre is about 1.41 away. With the note, that makes 3.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 2, 0), 2.1f, hits), 3);
    EXPECT_TRUE(Has(hits, &floorBox));
    EXPECT_TRUE(Has(hits, &noteBox)) << "triggers count";
    EXPECT_TRUE(Has(hits, &halfBox));
    EXPECT_FALSE(Has(hits, &farBox));
    EXPECT_FALSE(Has(hits, &offBox)) << "a collider that is off is not there";
    EXPECT_EQ(halfBox.AttachedRigidbody(), &pieceBody);

    // The same list is passed again while it still holds the note's box, so the next check also
    // needs the query to replace old contents, not append to them.
    w.physics()->OverlapSphere(Vec3(0, 2, 0), 2.1f, hits, false);
    EXPECT_FALSE(Has(hits, &noteBox));
    // Far is about 69 units away and now in reach: floor, note, half and far make 4. The disabled
    // box stays out at any radius.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 2, 0), 1000.0f, hits), 4);
}

TEST(Query, TheBombPushesEveryBodyInReachOncePerCollider) {
    TestWorld w;
    w.EnablePhysics();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = Place(w, "Piece", Vec3(static_cast<float>(i) - 2.0f, 0, 2));
        auto& rb = o.AddComponent<Rigidbody>();
        // Without gravity, the velocities checked at the end come from the explosion alone.
        rb.SetUseGravity(false);
        AddBox(o, Vec3(0.5f, 0.02f, 1.0f));
        bodies.push_back(&rb);
    }
    StepOnce(w);
    std::vector<Collider*> hits;
    const Vec3 bomb(0, 0, 0);
    Physics::OverlapSphere(bomb, 500.0f, hits);
    // The push is given per collider, so a body with two colliders would get it twice. Each body
    // here has one.
    for (Collider* c : hits)
        if (Rigidbody* rb = c->AttachedRigidbody()) rb->AddExplosionForce(1000.0f, bomb, 500.0f, 3.0f);
    StepOnce(w);
    for (Rigidbody* rb : bodies) {
        // The bodies lie at the bomb's own height, so a purely radial push would have no upward
        // part. The lift comes from the last argument, 3.0.
        EXPECT_GT(rb->Velocity().y, 0.0f) << "lifted";
        EXPECT_GT(rb->Velocity().z, 0.0f) << "pushed away";
    }
}

TEST(Query, AWorldMadeLaterAdoptsLiveComponentsAndLeavingItStopsThem) {
    TestWorld w;
    SceneObject& o = Place(w, "Body", Vec3(0, 10, 0));
    auto& rb = o.AddComponent<Rigidbody>();
    AddBox(o, Vec3(1.0f));
    w.Tick(5, Step);
    EXPECT_EQ(o.Position().y, 10.0f) << "no world, no physics";
    {
        // Lives only to the end of this block, while the body and its collider outlive it and must
        // be released by its destructor.
        PhysicsWorld physics(w.engine());   // registers itself
        EXPECT_EQ(w.engine().Find<PhysicsWorld>(), &physics);
        EXPECT_TRUE(rb.IsInWorld());
        w.Tick(5, Step);
        EXPECT_LT(o.Position().y, 10.0f);
    }
    EXPECT_FALSE(rb.IsInWorld());
    EXPECT_EQ(w.engine().Find<PhysicsWorld>(), nullptr);
    const float y = o.Position().y;
    w.Tick(5, Step);
    // Exact equality works because nothing writes the position once the world is gone.
    EXPECT_EQ(o.Position().y, y) << "the world left the engine with it";
}

TEST(Query, InstalledWorldBelongsToThePhysicsLayer) {
    TestWorld w;
    PhysicsWorld& physics = PhysicsWorld::Install(w.engine());
    EXPECT_EQ(w.engine().Find<PhysicsWorld>(), &physics);
    SceneObject& o = Place(w, "Body", Vec3(0, 10, 0));
    o.AddComponent<Rigidbody>();
    w.Tick(5, Step);
    EXPECT_LT(o.Position().y, 10.0f);
    // Ends the installed world's life while a body is still live, so the physics reference must
    // not be used after this. The tick that follows checks that the engine runs on without it.
    PhysicsWorld::Uninstall(w.engine());
    EXPECT_EQ(w.engine().Find<PhysicsWorld>(), nullptr);
    w.Tick(5, Step);
}

TEST(Query, TemplatesCopyTheirSettingsButNotTheirRegistration) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject* tmpl = nullptr;
    w.LoadScene([&](Engine& e, Scene&) {
        tmpl = &e.CreateTemplate("Note");
        auto& rb = tmpl->AddComponent<Rigidbody>();
        rb.SetMass(0.3f);
        rb.SetKinematic(true);
        AddBox(*tmpl, Vec3(1, 0.5f, 0.6f), true);
    });
    // Reading tmpl here relies on LoadScene having run the callback before it returned.
    EXPECT_FALSE(tmpl->GetComponent<Rigidbody>()->IsInWorld());
    SceneObject& a = w.engine().Instantiate(*tmpl);
    SceneObject& b = w.engine().Instantiate(*tmpl);
    EXPECT_TRUE(a.GetComponent<Rigidbody>()->IsInWorld());
    EXPECT_TRUE(b.GetComponent<BoxCollider>()->IsInWorld());
    EXPECT_FLOAT_EQ(b.GetComponent<Rigidbody>()->Mass(), 0.3f);
    EXPECT_TRUE(b.GetComponent<BoxCollider>()->IsTrigger());
    StepOnce(w);
    // Two copies and one template exist, so a count of 3 would mean the template had registered as
    // well.
    EXPECT_EQ(w.physics()->Stats().bodies, 2);
    EXPECT_EQ(w.physics()->Stats().colliders, 2);
}

}  // namespace
}  // namespace eng::test
