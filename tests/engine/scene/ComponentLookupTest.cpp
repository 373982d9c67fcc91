// GetComponent and its kin answer as dynamic_cast does, by type id: a class, its bases, an
// abstract base between, an interface beside Component, and destroyed components skipped.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

class Shape : public Component {   // abstract: only its subclasses are ever added
public:
    virtual int Corners() const = 0;
};
class Square : public Cloneable<Square, Shape> {
public:
    int Corners() const override { return 4; }
};
class Triangle : public Cloneable<Triangle, Shape> {
public:
    int Corners() const override { return 3; }
};
class Tappable {   // not a component: held beside Component, at an offset of its own
public:
    virtual ~Tappable() = default;
    virtual int Taps() const = 0;
};
class Dial : public Cloneable<Dial>, public Tappable {
public:
    int Taps() const override { return taps; }
    int taps = 7;
};
class Plain : public Cloneable<Plain> {};

TEST(ComponentLookup, AnswersForClassesBasesAndInterfacesAsACastDoes) {
    TestWorld world;
    SceneObject& o = world.Spawn("Widget");
    Plain& plain = o.AddComponent<Plain>();
    Triangle& triangle = o.AddComponent<Triangle>();
    Dial& dial = o.AddComponent<Dial>();
    // Each asked twice: the first answer is found, the second read from the table.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(o.GetComponent<Plain>(), &plain);
        EXPECT_EQ(o.GetComponent<Triangle>(), &triangle);
        EXPECT_EQ(o.GetComponent<Shape>(), static_cast<Shape*>(&triangle)) << "an abstract base";
        EXPECT_EQ(o.GetComponent<Square>(), nullptr) << "a sibling class";
        EXPECT_EQ(o.GetComponent<Component>(), &plain) << "the first of all";
        ASSERT_EQ(o.GetComponent<Tappable>(), static_cast<Tappable*>(&dial)) << "an interface at an offset";
        EXPECT_EQ(o.GetComponent<Tappable>()->Taps(), 7);
        EXPECT_EQ(o.GetComponent<const Dial>(), &dial);
    }
    // A square added later is found as a Shape only after the triangle, and the answers for a
    // Triangle did not leak to it.
    SceneObject& other = world.Spawn("Other");
    Square& square = other.AddComponent<Square>();
    EXPECT_EQ(other.GetComponent<Shape>()->Corners(), 4);
    EXPECT_EQ(other.GetComponent<Triangle>(), nullptr);
    EXPECT_EQ(other.GetComponent<Square>(), &square);
    EXPECT_EQ(other.GetComponent<Tappable>(), nullptr);
}

TEST(ComponentLookup, ChildrenAndSceneSearchesFindBasesAndSkipDestroyedOnes) {
    TestWorld world;
    SceneObject& root = world.Spawn("Root");
    Square& first = root.AddComponent<Square>();
    Triangle& second = root.AddComponent<Triangle>();
    SceneObject& child = world.engine().CreateObject("Child", &root);
    Dial& dial = child.AddComponent<Dial>();
    Square& childSquare = child.AddComponent<Square>();

    std::vector<Shape*> shapes;
    root.GetComponentsInChildren(shapes);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0], &first);
    EXPECT_EQ(shapes[1], &second);
    EXPECT_EQ(shapes[2], &childSquare);
    EXPECT_EQ(root.GetComponentInChildren<Tappable>(), static_cast<Tappable*>(&dial));
    std::vector<Tappable*> tappables;
    world.engine().FindObjectsOfType(tappables);
    ASSERT_EQ(tappables.size(), 1u);
    EXPECT_EQ(tappables[0]->Taps(), 7);

    world.engine().Destroy(first);
    world.Tick();
    EXPECT_EQ(root.GetComponent<Shape>(), static_cast<Shape*>(&second)) << "the destroyed square is gone";
    EXPECT_EQ(root.GetComponent<Square>(), nullptr);
    EXPECT_EQ(world.engine().FindFirstObjectOfType<Square>(), &childSquare);
}

TEST(ComponentLookup, EachClassHasOneIdOfItsOwn) {
    const ComponentTypeId square = ComponentTypeIdOf<Square>();
    EXPECT_NE(square, 0u);
    EXPECT_EQ(ComponentTypeIdOf<Square>(), square);
    EXPECT_NE(ComponentTypeIdOf<Triangle>(), square);
    EXPECT_NE(ComponentTypeIdOf<Shape>(), square);
    Square s;
    EXPECT_EQ(s.TypeId(), square);
    EXPECT_EQ(s.Clone()->TypeId(), square) << "a copy is of the same class";
}

}  // namespace
}  // namespace eng::test
