// The screen ray: a ray from the pointer finds the first box along it, in screen pixels.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsKit.h"

namespace eng::test {
namespace {

// Casts rays at boxes laid out in screen pixels and checks which box is hit, where and how far
// off. Button spawns an object, gives it a box by centre and full size, and returns the box so
// that a test can later switch it off, move it or destroy its object. Raycast is handed no world,
// and physics is not enabled here, so the boxes are found without it.
struct Screen {
    TestWorld w;
    ScreenBoxCollider& Button(const char* name, Vec2 center, Vec2 size = Vec2(200, 100)) {
        SceneObject& o = w.Spawn(name);
        auto& box = o.AddComponent<ScreenBoxCollider>();
        box.SetRect(center, size);
        return box;
    }
};

TEST(Physics2D, ARayToTheRightHitsAButtonToTheRightAndMissesOneAbove) {
    Screen s;
    ScreenBoxCollider& right = s.Button("Upgrade1", Vec2(800, 300));
    s.Button("Upgrade2", Vec2(300, 900));   // above the pointer
    const Vec2 pointer(300, 300);
    // The button is 200 wide around x = 800, so its near side is at 700, and 700 - 300 gives the
    // distance of 400.
    RaycastHit2D hit = Physics2D::Raycast(pointer, Vec2(1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->Name(), "Upgrade1");
    EXPECT_EQ(hit.collider, &right);
    EXPECT_FLOAT_EQ(hit.distance, 400.0f);
    EXPECT_EQ(hit.point, Vec2(700, 300));

    right.SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast(pointer, Vec2(1, 0))) << "the one above is not on the ray";
    EXPECT_EQ(Physics2D::Raycast(pointer, Vec2(0, 1)).object->Name(), "Upgrade2");
}

TEST(Physics2D, APointerOnAButtonHitsItAtDistanceZero) {
    Screen s;
    s.Button("Upgrade3", Vec2(500, 500));
    // The start is already inside the box (x 400 to 600, y 450 to 550), hence a distance of 0.
    RaycastHit2D hit = Physics2D::Raycast(Vec2(450, 520), Vec2(451, 520));   // the blade's ray
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->Name(), "Upgrade3");
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST(Physics2D, TheNearestOfSeveralIsHitAndLengthIsUnlimited) {
    Screen s;
    s.Button("Far", Vec2(1e6f, 0));
    s.Button("Near", Vec2(1000, 0));
    EXPECT_EQ(Physics2D::Raycast(Vec2(0, 0), Vec2(1, 0)).object->Name(), "Near");
    // Near ends at x = 1100, behind this start, so it no longer hides Far.
    EXPECT_EQ(Physics2D::Raycast(Vec2(2000, 0), Vec2(1, 0)).object->Name(), "Far");
    EXPECT_FALSE(Physics2D::Raycast(Vec2(0, 0), Vec2(-1, 0)));
    EXPECT_FALSE(Physics2D::Raycast(Vec2(0, 0), Vec2(0, 0))) << "no direction, no ray";
}

TEST(Physics2D, InactiveObjectsAndDestroyedBoxesAreNotHit) {
    Screen s;
    ScreenBoxCollider& box = s.Button("Upgrade1", Vec2(500, 0));
    box.Owner().SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast(Vec2(0, 0), Vec2(1, 0)));
    box.Owner().SetActive(true);
    EXPECT_TRUE(Physics2D::Raycast(Vec2(0, 0), Vec2(1, 0)));
    s.w.engine().Destroy(box.Owner());
    s.w.Tick();
    EXPECT_FALSE(Physics2D::Raycast(Vec2(0, 0), Vec2(1, 0)));
}

TEST(Physics2D, TheInterfaceMovesABoxWithSetRect) {
    Screen s;
    ScreenBoxCollider& box = s.Button("Upgrade1", Vec2(500, 0));
    // The box now covers x -25 to 25 and y 475 to 525: off the ray to the right, across the one
    // going up.
    box.SetRect(Vec2(0, 500), Vec2(50, 50));
    EXPECT_FALSE(Physics2D::Raycast(Vec2(0, 0), Vec2(1, 0)));
    EXPECT_TRUE(Physics2D::Raycast(Vec2(0, 0), Vec2(0, 1)));
    EXPECT_TRUE(box.Contains(Vec2(10, 490)));
}

}  // namespace
}  // namespace eng::test
