// World placements kept between reads are exactly what working them out from scratch gives,
// bit for bit, through every kind of edit: local and world moves at any depth, reparenting with
// and without keeping the world placement, and objects made under a parent that already moved.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Random.h"
#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

// The placement from scratch, multiplied the way the kept one is.
Mat4 FreshWorld(const SceneObject& o) {
    return o.Parent() ? FreshWorld(*o.Parent()) * o.LocalMatrix() : o.LocalMatrix();
}
Quat FreshRotation(const SceneObject& o) {
    return o.Parent() ? FreshRotation(*o.Parent()) * o.LocalRotation() : o.LocalRotation();
}
Vec3 FreshScale(const SceneObject& o) { return o.Parent() ? FreshScale(*o.Parent()) * o.LocalScale() : o.LocalScale(); }
Vec3 FreshPosition(const SceneObject& o) {
    return o.Parent() ? Vec3(FreshWorld(*o.Parent()) * Vec4(o.LocalPosition(), 1.0f)) : o.LocalPosition();
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectFresh(const std::vector<SceneObject*>& objects, const std::string& after) {
    for (const SceneObject* o : objects) {
        SCOPED_TRACE(o->Name() + " after " + after);
        EXPECT_TRUE(SameBits(o->LocalToWorld(), FreshWorld(*o)));
        EXPECT_TRUE(SameBits(o->Position(), FreshPosition(*o)));
        EXPECT_TRUE(SameBits(o->Rotation(), FreshRotation(*o)));
        EXPECT_TRUE(SameBits(o->LossyScale(), FreshScale(*o)));
        const Vec3 point(1.5f, -2.0f, 0.25f);
        EXPECT_TRUE(SameBits(o->TransformPoint(point), Vec3(FreshWorld(*o) * Vec4(point, 1.0f))));
        EXPECT_TRUE(SameBits(o->InverseTransformPoint(point), Vec3(glm::inverse(FreshWorld(*o)) * Vec4(point, 1.0f))));
    }
}

TEST(TransformCache, KeptPlacementsMatchFreshOnesThroughEveryEdit) {
    TestWorld world;
    // Root > Arm > Hand > Finger, and a Side branch off Root.
    SceneObject& root = world.Spawn("Root");
    SceneObject& arm = world.engine().CreateObject("Arm", &root);
    SceneObject& hand = world.engine().CreateObject("Hand", &arm);
    SceneObject& finger = world.engine().CreateObject("Finger", &hand);
    SceneObject& side = world.engine().CreateObject("Side", &root);
    std::vector<SceneObject*> all{&root, &arm, &hand, &finger, &side};

    Random random(11);
    const auto somePosition = [&] { return Vec3(random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f)); };
    const auto someRotation = [&] {
        return EulerDegrees(random.Range(-180.0f, 180.0f), random.Range(-180.0f, 180.0f), random.Range(-180.0f, 180.0f));
    };
    const auto someScale = [&] { return Vec3(random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f)); };
    for (SceneObject* o : all) {
        o->SetLocalPosition(somePosition());
        o->SetLocalRotation(someRotation());
        o->SetLocalScale(someScale());
    }
    ExpectFresh(all, "set-up");

    for (int step = 0; step < 300; ++step) {
        SceneObject& o = *all[static_cast<std::size_t>(random.Range(0, static_cast<int>(all.size())))];
        const int edit = random.Range(0, 7);
        switch (edit) {
        case 0: o.SetLocalPosition(somePosition()); break;
        case 1: o.SetLocalRotation(someRotation()); break;
        case 2: o.SetLocalScale(someScale()); break;
        case 3: o.SetPosition(somePosition()); break;
        case 4: o.SetRotation(someRotation()); break;
        case 5: {   // under another object (a refused move into its own subtree changes nothing)
            SceneObject* parent = random.Range(0, 4) == 0 ? nullptr : all[static_cast<std::size_t>(random.Range(0, 5))];
            if (parent != &o) o.SetParent(parent, random.Range(0, 2) == 0);
            break;
        }
        case 6: {   // a new object under one that has just moved
            o.SetLocalPosition(somePosition());
            SceneObject& made = world.engine().CreateObject("Made" + std::to_string(step), &o);
            made.SetLocalPosition(somePosition());
            all.push_back(&made);
            break;
        }
        }
        // Read only some of them between edits, so that stale and kept placements mix.
        if (step % 3 == 0) ExpectFresh(all, "step " + std::to_string(step) + " edit " + std::to_string(edit));
        if (::testing::Test::HasFailure()) return;
    }
    ExpectFresh(all, "the last step");
}

TEST(TransformCache, ACopyOfAMovedTemplateStandsWhereItsLocalPlacementSays) {
    TestWorld world;
    SceneObject& parent = world.Spawn("Table");   // loads the scene the template belongs to
    parent.SetPosition({10, 0, 0});
    SceneObject& templ = world.engine().CreateTemplate("Note");
    SceneObject& corner = world.engine().CreateObject("Corner", &templ);
    corner.SetLocalPosition({1, 0, 0});
    (void)corner.Position();   // kept while the template stands at the origin
    templ.SetPosition({0, 3, 0});
    SceneObject& copy = world.engine().Instantiate(templ, {5, 0, 0}, Quat(1, 0, 0, 0), &parent);
    ASSERT_EQ(copy.ChildCount(), 1u);
    EXPECT_EQ(copy.Position(), Vec3(5, 0, 0));
    EXPECT_EQ(copy.Child(0).Position(), Vec3(6, 0, 0));
    EXPECT_EQ(corner.Position(), Vec3(1, 3, 0)) << "the template's own child followed it";
}

}  // namespace
}  // namespace eng::test
