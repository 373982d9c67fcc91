// Collision layers: what each setting of the matrix does to trigger contacts, solid contacts
// and the character mover; a layer changed mid-overlap; bodies made of colliders on several
// layers; a switch of trigger or layer keeping the body's shape; bad layers.
#include <gtest/gtest.h>

#include "engine/physics/detail/WorldImpl.h"
#include "tests/engine/physics/PhysicsKit.h"

namespace eng::test {
namespace {

// Two different layers, neither of them 0. Colliders that are given no layer, such as the mover
// test's floor, have to go on meeting both whatever this pair is set to.
constexpr int A = 3, B = 7;

struct MatrixCase {
    const char* name;
    LayerPair pair;
    bool meets;         // contacts are heard, solids collide
    bool brokenPairs;   // Bullet's broadphase keeps no pair of the two
};
// Ignore and Never look the same to the objects, as neither lets contacts through; they differ
// only in whether the broadphase holds the pair.
const MatrixCase Cases[] = {
    {"meet", LayerPair::Meet, true, false},
    {"ignore", LayerPair::Ignore, false, false},
    {"never", LayerPair::Never, false, true},
};

// A kinematic ball on layer A crossing a static trigger zone on layer B.
TEST(Layer, ATriggerHearsOnlyTheLayersItMeets) {
    for (const MatrixCase& c : Cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        PhysicsWorld& world = w.EnablePhysics();
        world.SetLayerPair(A, B, c.pair);
        // Set as (A, B) and read as (B, A).
        EXPECT_EQ(world.GetLayerPair(B, A), c.pair) << "the matrix is symmetric";
        SceneObject& zone = Place(w, "Zone", Vec3(0.0f));
        AddBox(zone, Vec3(2.0f), true).SetLayer(B);
        auto& zoneLog = zone.AddComponent<TriggerLog>();
        SceneObject& ball = Place(w, "Ball", Vec3(-3, 0, 0));
        ball.AddComponent<Rigidbody>().SetKinematic(true);
        AddSphere(ball, 0.25f).SetLayer(A);
        // Half units are exact in a float, so the loop ends at 3. The zone reaches from -1 to 1,
        // and steps of 0.5 cannot jump over it.
        for (float x = -3.0f; x <= 3.0f; x += 0.5f) {
            ball.SetPosition(Vec3(x, 0, 0));
            StepOnce(w);
        }
        EXPECT_EQ(zoneLog.With("Ball").empty(), !c.meets);
        if (c.meets) {
            // The log gives one letter per call heard from the named object, and the first must be
            // the enter.
            EXPECT_EQ(zoneLog.With("Ball").front(), 'E');
        }
    }
}

// A dynamic box on layer A dropped on a static floor on layer B.
TEST(Layer, SolidsOfLayersThatDoNotMeetPassThroughEachOther) {
    for (const MatrixCase& c : Cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        w.EnablePhysics().SetLayerPair(A, B, c.pair);
        SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
        AddBox(floor, Vec3(10, 1, 10)).SetLayer(B);
        SceneObject& box = Place(w, "Box", Vec3(0, 1, 0));
        box.AddComponent<Rigidbody>();
        AddBox(box, Vec3(0.5f)).SetLayer(A);
        // The box lands after about 0.4 s if the layers meet. If not, it falls freely for 1.5 s,
        // some 11 units, and is far below -2.
        w.RunFor(1.5f, Step);
        if (c.meets) {
            EXPECT_NEAR(box.Position().y, 0.25f, 0.05f);
        } else {
            EXPECT_LT(box.Position().y, -2.0f);
        }
    }
}

TEST(Layer, AMoverStopsAtAndHearsOnlyTheLayersItMeets) {
    for (const MatrixCase& c : Cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        w.EnablePhysics().SetLayerPair(A, B, c.pair);
        SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
        // This floor stays off layer B, so it carries the player in all three cases and only the
        // wall and the zone depend on the pair.
        AddBox(floor, Vec3(40, 1, 40));
        SceneObject& wall = Place(w, "Wall", Vec3(3.5f, 1, 0));   // its face at x = 3
        AddBox(wall, Vec3(1, 4, 40)).SetLayer(B);
        SceneObject& zone = Place(w, "Zone", Vec3(-2, 0.5f, 0));
        AddBox(zone, Vec3(1.0f), true).SetLayer(B);
        auto& zoneLog = zone.AddComponent<TriggerLog>();
        SceneObject& player = Place(w, "Player", Vec3(-2, 0, 0));
        auto& mover = player.AddComponent<CharacterMover>();
        mover.SetRadius(0.5f);
        mover.SetHeight(2.0f);
        // A height of 2 centred 1 above the object puts the mover's feet at the object's own
        // position, on the floor's top at 0.
        mover.SetCenter(Vec3(0, 1, 0));
        mover.SetLayer(A);
        // The player starts inside the zone, and these steps come before it moves away, so that
        // its enter is heard if the layers meet.
        StepOnce(w, 2);
        // 80 moves of 0.1 would carry the player from -2 to 6. The wall's face at 3 less the
        // radius of 0.5 stops it at 2.5.
        for (int i = 0; i < 80; ++i) {
            mover.Move(Vec3(0.1f, 0, 0));
            StepOnce(w);
        }
        EXPECT_EQ(zoneLog.enters, c.meets ? 1 : 0);
        if (c.meets) {
            EXPECT_NEAR(player.Position().x, 2.5f, 0.05f) << "stopped by the wall";
        } else {
            EXPECT_GT(player.Position().x, 5.0f) << "through the wall";
        }
    }
}

TEST(Layer, NeverKeepsThePairOutOfTheBroadphaseAndIgnoreKeepsItIn) {
    for (const MatrixCase& c : Cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        PhysicsWorld& world = w.EnablePhysics();
        world.SetLayerPair(A, B, c.pair);
        SceneObject& zone = Place(w, "Zone", Vec3(0.0f));
        AddBox(zone, Vec3(2.0f), true).SetLayer(B);
        SceneObject& note = Place(w, "Note", Vec3(0.0f));
        note.AddComponent<Rigidbody>().SetUseGravity(false);
        AddBox(note, Vec3(1.0f), true).SetLayer(A);
        StepOnce(w, 2);
        // Read from Bullet itself, since a trigger log is silent for Ignore and Never alike. The
        // scene has just two objects, so one pair is the most there can be.
        const int pairs = world.Impl().broadphase_.getOverlappingPairCache()->getNumOverlappingPairs();
        EXPECT_EQ(pairs, c.brokenPairs ? 0 : 1);
    }
}

TEST(Layer, ALayerChangedMidOverlapLeavesAndChangedBackEnters) {
    TestWorld w;
    w.EnablePhysics().SetLayerPair(A, B, LayerPair::Never);
    SceneObject& zone = Place(w, "Zone", Vec3(0.0f));
    AddBox(zone, Vec3(2.0f), true).SetLayer(B);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    SceneObject& ball = Place(w, "Ball", Vec3(0.0f));
    ball.AddComponent<Rigidbody>().SetKinematic(true);
    SphereCollider& sphere = AddSphere(ball, 0.25f);
    // The sphere is still on a layer the zone meets, so these two steps give the enter and a stay.
    StepOnce(w, 2);
    sphere.SetLayer(A);
    // The first of these steps gives the leave, though nothing has moved, and the second gives
    // nothing.
    StepOnce(w, 2);
    sphere.SetLayer(0);
    StepOnce(w);
    // Enter, stay, leave, enter: the silent step in between adds no letter.
    EXPECT_EQ(zoneLog.With("Ball"), "ESLE");
}

TEST(Layer, AMatrixChangedWhileObjectsRestFilesThemAgain) {
    TestWorld w;
    PhysicsWorld& world = w.EnablePhysics();
    SceneObject& zone = Place(w, "Zone", Vec3(0.0f));
    AddBox(zone, Vec3(2.0f), true).SetLayer(B);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    SceneObject& ball = Place(w, "Ball", Vec3(0.0f));
    ball.AddComponent<Rigidbody>().SetKinematic(true);
    AddSphere(ball, 0.25f).SetLayer(A);
    StepOnce(w, 2);
    // Both objects are already in the world and do not move, so the change has to reach pairs that
    // exist; the zone must hear a leave now and an enter once the layers meet again.
    world.SetLayerPair(A, B, LayerPair::Never);
    StepOnce(w, 2);
    world.SetLayerPair(A, B, LayerPair::Meet);
    StepOnce(w);
    EXPECT_EQ(zoneLog.With("Ball"), "ESLE");
}

// One body, two trigger colliders on children: the zone meets one of their layers only.
TEST(Layer, ABodyOnSeveralLayersHasItsContactsDecidedColliderByCollider) {
    TestWorld w;
    w.EnablePhysics().SetLayerPair(A, B, LayerPair::Never);
    SceneObject& zone = Place(w, "Zone", Vec3(0.0f));
    AddBox(zone, Vec3(4.0f), true).SetLayer(B);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    SceneObject& note = Place(w, "Note", Vec3(0.0f));
    note.AddComponent<Rigidbody>().SetUseGravity(false);
    SceneObject& heard = w.engine().CreateObject("Heard", &note);
    AddBox(heard, Vec3(0.5f), true);
    SceneObject& unheard = w.engine().CreateObject("Unheard", &note);
    unheard.SetLocalPosition(Vec3(0.5f, 0, 0));
    AddBox(unheard, Vec3(0.5f), true).SetLayer(A);
    StepOnce(w, 3);
    // Without this check an empty log would pass the loop below, which then tests nothing.
    ASSERT_FALSE(zoneLog.heard.empty());
    // Both boxes lie inside the zone, so only the layer of each collider can keep Unheard out of
    // the log.
    for (const Heard& h : zoneLog.heard) EXPECT_EQ(h.otherCollider, heard.GetComponent<BoxCollider>());
}

// A cut piece: one box off its body's origin (so the body's shape is a compound).
TEST(Layer, ASwitchOfTriggerOrLayerKeepsTheBodysShape) {
    TestWorld w;
    PhysicsWorld& world = w.EnablePhysics();
    SceneObject& piece = Place(w, "Piece", Vec3(0, 2, 0));
    auto& rb = piece.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    BoxCollider& box = AddBox(piece, Vec3(0.5f, 0.02f, 1.0f));
    box.SetCenter(Vec3(0.25f, 0, 0));
    StepOnce(w);
    // Kept only to compare addresses: the same pointer later means that the shape was not built
    // again.
    const btCollisionShape* shape = world.Impl().LiveBody(rb)->getCollisionShape();
    ASSERT_EQ(shape->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    box.SetTrigger(true);
    StepOnce(w);
    EXPECT_EQ(world.Impl().LiveBody(rb)->getCollisionShape(), shape);
    EXPECT_FALSE(world.Impl().LiveBody(rb)->hasContactResponse()) << "a trigger-only body passes through";
    box.SetLayer(A);
    // Layer and trigger are both changed before a single step, so the two are taken up together.
    box.SetTrigger(false);
    StepOnce(w);
    EXPECT_EQ(world.Impl().LiveBody(rb)->getCollisionShape(), shape);
    EXPECT_TRUE(world.Impl().LiveBody(rb)->hasContactResponse());
    box.SetSize(Vec3(0.6f, 0.02f, 1.0f));
    StepOnce(w);
    // The new shape is known by its size below and not by a different address, because memory that
    // was freed may be handed out again at the same place.
    EXPECT_NE(world.Impl().LiveBody(rb)->getCollisionShape(), nullptr);
    const auto* compound = static_cast<const btCompoundShape*>(world.Impl().LiveBody(rb)->getCollisionShape());
    // Bullet keeps a box's extents without its collision margin, so the call that adds the margin
    // is needed to get half of 0.6, which is 0.3.
    const btVector3 half = static_cast<const btBoxShape*>(compound->getChildShape(0))->getHalfExtentsWithMargin();
    EXPECT_NEAR(half.x(), 0.3f, 1e-4f) << "a new size is a new shape";
}

TEST(Layer, LayersOutsideTheRangeAreRefusedOrClamped) {
    TestWorld w;
    PhysicsWorld& world = w.EnablePhysics();
    world.SetLayerPair(LayerCount, 0, LayerPair::Never);
    world.SetLayerPair(-1, 0, LayerPair::Never);
    // LayerCount is the first number past the range and -1 the last before it; each refused call
    // logs once.
    EXPECT_EQ(w.log().Count("is not 0 to 15; the matrix is unchanged"), 2u);
    // A bad number that was clamped or wrapped into the range would have left one of these pairs
    // at Never.
    for (int l = 0; l < LayerCount; ++l) EXPECT_EQ(world.GetLayerPair(l, 0), LayerPair::Meet);
    SceneObject& o = Place(w, "Box", Vec3(0.0f));
    BoxCollider& box = AddBox(o, Vec3(1.0f));
    // Unlike the matrix, a collider takes the nearest valid layer: 40 becomes 15 and -3 becomes 0.
    box.SetLayer(40);
    EXPECT_EQ(box.Layer(), LayerCount - 1);
    box.SetLayer(-3);
    EXPECT_EQ(box.Layer(), 0);
}

}  // namespace
}  // namespace eng::test
