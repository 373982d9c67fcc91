// The one-live-instance lookup: cached while it lives, found again after a scene change.
#include <gtest/gtest.h>

#include "game/frame/Singleton.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class Manager : public Singleton<Manager> {
public:
    // Tells the instances apart, so a test can see which one the lookup returned.
    int id = 0;
};
// Adds no lookup of its own; it is reached through Manager::Instance().
class SpecialManager : public eng::Cloneable<SpecialManager, Manager> {};

TEST(Singleton, FindsTheFirstActiveInstanceAndKeepsIt) {
    eng::test::TestWorld world;
    world.Spawn("Empty");
    // An empty result must not be remembered, since the same call has to find First a few lines
    // later.
    EXPECT_EQ(Manager::Instance(), nullptr) << "the lookup never creates one";
    eng::SceneObject& first = world.Spawn("First");
    first.AddComponent<Manager>().id = 1;
    world.Spawn("Second").AddComponent<Manager>().id = 2;
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->id, 1);
    // Second is still active, so a new search for an active instance could return 2. Getting 1
    // shows that the cached one is used.
    first.SetActive(false);
    EXPECT_EQ(Manager::Instance()->id, 1) << "the cached instance is kept while it lives";
}

TEST(Singleton, LooksUpAgainWhenTheCachedObjectIsDestroyedByASceneChange) {
    eng::test::TestWorld world;
    world.engine().AddScene("a", [](eng::Engine& e, eng::Scene&) { e.CreateObject("M").AddComponent<Manager>().id = 10; });
    world.engine().AddScene("b", [](eng::Engine& e, eng::Scene&) {
        e.CreateObject("M").AddComponent<SpecialManager>().id = 20;   // a derived class counts
    });
    world.engine().LoadSceneNow(0);
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->id, 10);
    // Unlike LoadSceneNow above, this load is only requested here and takes effect during the next
    // tick.
    world.engine().LoadScene(1);
    world.Tick();
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->id, 20);
    // The id alone could come from a plain Manager; the cast proves that the derived object itself
    // was found.
    EXPECT_NE(dynamic_cast<SpecialManager*>(Manager::Instance()), nullptr);
}

}  // namespace
}  // namespace game
