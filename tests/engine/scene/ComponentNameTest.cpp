// The names components give the log: the class's own name, whatever namespace holds it.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

class GlobalDial : public eng::Cloneable<GlobalDial> {};

namespace eng::test {
namespace {

class Plain : public Cloneable<Plain> {};
template <int N>
class Sized : public Cloneable<Sized<N>> {};

TEST(ComponentName, IsTheClassOwnNameAndTheLogNameAddsTheObjectPath) {
    TestWorld world;
    SceneObject& parent = world.Spawn("Shelf");
    SceneObject& o = world.Spawn("Widget");
    o.SetParent(&parent);
    EXPECT_EQ(o.AddComponent<Plain>().TypeName(), "Plain");                 // in a namespace, an anonymous one too
    EXPECT_EQ(o.AddComponent<GlobalDial>().TypeName(), "GlobalDial");       // in none
    EXPECT_EQ(o.GetComponent<Plain>()->LogName(), o.Path() + "/Plain");
    // A template's name is not read: it stays as the compiler spells it, never empty.
    const std::string sized = o.AddComponent<Sized<3>>().TypeName();
    EXPECT_NE(sized.find("Sized"), std::string::npos);
}

}  // namespace
}  // namespace eng::test
