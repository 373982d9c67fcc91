// Scenes, templates, lookups and transforms.
#include <gtest/gtest.h>

#include "tests/engine/scene/Recorder.h"
#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

// Builds small scenes in a TestWorld and checks what copying a template, loading a scene,
// searching and reparenting leave behind. Value and Wiring carry the fields and references that a
// template's copy must take over or redirect, and the two manager classes let a search ask for a
// base and find a derived class. Builders run as part of a load and hand objects out through
// pointers. Requested loads and destructions wait for the end of a frame, so the tests tick before
// they look.
class Value : public Cloneable<Value> {
public:
    int amount = 0;
    Ref<SceneObject> partner;   // points inside the template; the copy's points inside the copy
};
// References of every kind, and no code of its own to copy them: the engine points those into
// the template at the copy's objects and leaves the others alone.
class Wiring : public Cloneable<Wiring> {
public:
    Ref<SceneObject> child;
    Ref<Value> childValue;                // a component inside the template
    Ref<SceneObject> outside;             // a live object outside the template
    Ref<SceneObject> otherTemplate;       // another template, to be copied later
    // The elements live in the vector's own storage, outside the component's bytes, and have to be
    // found there too.
    std::vector<Ref<SceneObject>> list;   // inside and outside, mixed
    struct Slot {
        Ref<SceneObject> object;
    };
    // References one level down, in a struct inside an array, to show that nesting does not hide
    // them.
    Slot slots[2];
    Ref<SceneObject> gone;                // its object was destroyed before the copy
};
class BaseManager : public Cloneable<BaseManager> {};
// The second argument names the base, so a search for BaseManager finds this class as well.
class DerivedManager : public Cloneable<DerivedManager, BaseManager> {};

// Compares with a small tolerance, as placements that went through rotations and scales are seldom
// exact.
void Near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Scene, TemplateCopyTakesTheWholeSubtreeWithFieldValues) {
    Journal j;
    TestWorld world;
    SceneObject* templ = nullptr;
    world.LoadScene([&](Engine& e, Scene&) {
        templ = &e.CreateTemplate("Note");
        templ->SetTag("FiveDollar");
        Value& v = templ->AddComponent<Value>();
        v.amount = 5;
        // Made under the template, so it is part of it: its Recorder writes nothing until a copy
        // is in play.
        SceneObject& hand = e.CreateObject("Hand", templ);
        hand.SetLocalPosition({0, 1, 0});
        // Keeps the Recorder silent in the copy too, until the test switches the copied hand on.
        hand.SetActive(false);
        hand.AddComponent<Recorder>(&j);
        v.partner = &hand;
    });
    EXPECT_EQ(world.engine().ActiveScene().FindTemplate("Note"), templ);
    world.Tick();
    EXPECT_TRUE(j.calls.empty()) << "templates take no part in play";

    SceneObject& copy = world.engine().Instantiate(*templ, Vec3(2, 0, 0), IdentityQuat());
    EXPECT_EQ(copy.Name(), "Note(Clone)");
    EXPECT_EQ(copy.Tag(), "FiveDollar");
    ASSERT_NE(copy.GetComponent<Value>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Value>()->amount, 5);
    SceneObject* hand = copy.FindChild("Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(copy.GetComponent<Value>()->partner.Get(), hand);
    EXPECT_FALSE(hand->IsActiveSelf());
    // The copy stands at (2, 0, 0) without rotation and the hand is at (0, 1, 0) within it, which
    // gives (2, 1, 0).
    Near(hand->Position(), {2, 1, 0});
    // Changed after the copy was made, so a shared field would show up as 7 in the copy.
    templ->GetComponent<Value>()->amount = 7;
    EXPECT_EQ(copy.GetComponent<Value>()->amount, 5) << "the copy has fields of its own";
    hand->SetActive(true);
    EXPECT_TRUE(j.Has("Hand.create"));
}

TEST(Scene, ACopysReferencesIntoTheTemplatePointIntoTheCopyAndTheOthersStay) {
    TestWorld world;
    SceneObject* templ = nullptr;
    SceneObject* outside = nullptr;
    SceneObject* other = nullptr;
    world.LoadScene([&](Engine& e, Scene&) {
        outside = &e.CreateObject("Outside");
        other = &e.CreateTemplate("Other");
        templ = &e.CreateTemplate("Spawner");
        SceneObject& point = e.CreateObject("Point", templ);
        Value& value = point.AddComponent<Value>();
        SceneObject& doomed = e.CreateObject("Doomed");
        Wiring& w = templ->AddComponent<Wiring>();
        w.child = &point;
        w.childValue = &value;
        w.outside = outside;
        w.otherTemplate = other;
        // One reference to a child, one to an object outside and one to the template's own root,
        // which must be redirected like the child.
        w.list = {Ref<SceneObject>(point), Ref<SceneObject>(*outside), Ref<SceneObject>(*templ)};
        w.slots[0].object = &point;
        w.slots[1].object = outside;
        w.gone = &doomed;
        e.Destroy(doomed);
    });
    // Carries out the destruction asked for in the builder, so that the reference in gone is
    // already empty when the copy is made.
    world.Tick();
    SceneObject& copy = world.engine().Instantiate(*templ);
    const Wiring& w = *copy.GetComponent<Wiring>();
    SceneObject* point = copy.FindChild("Point");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(w.child.Get(), point);
    // Compared with the component on the copied point: a reference to a component must move to its
    // counterpart, just as one to an object does.
    EXPECT_EQ(w.childValue.Get(), point->GetComponent<Value>());
    EXPECT_EQ(w.outside.Get(), outside);
    EXPECT_EQ(w.otherTemplate.Get(), other);
    ASSERT_EQ(w.list.size(), 3u);
    EXPECT_EQ(w.list[0].Get(), point);
    EXPECT_EQ(w.list[1].Get(), outside);
    EXPECT_EQ(w.list[2].Get(), &copy) << "a reference to the template's root points at the copy";
    EXPECT_EQ(w.slots[0].object.Get(), point);
    EXPECT_EQ(w.slots[1].object.Get(), outside);
    EXPECT_EQ(w.gone.Get(), nullptr);
    // Redirecting must write to the copy only, so the template's own references are read again
    // afterwards.
    const Wiring& original = *templ->GetComponent<Wiring>();
    EXPECT_EQ(original.child.Get(), templ->FindChild("Point")) << "the template keeps its own";
    EXPECT_EQ(original.list[2].Get(), templ);
}

TEST(Scene, LoadReplacesObjectsButKeepsThoseKeptAcrossLoads) {
    Journal j;
    TestWorld world;
    auto level = [&](const char* name) {
        // The name is captured by value because the builder is kept and run after this call has
        // returned; the journal outlives the world and can be taken by reference.
        return [&j, name](Engine& e, Scene&) { e.CreateObject(name).AddComponent<Recorder>(&j); };
    };
    world.engine().AddScene("first", [&](Engine& e, Scene& s) {
        level("Old")(e, s);
        SceneObject& keeper = e.CreateObject("Keeper");
        keeper.AddComponent<Recorder>(&j);
        e.KeepAcrossLoads(keeper);
    });
    world.engine().AddScene("second", level("New"));
    // Loads at once, while LoadScene below only asks for a load. The index follows the order in
    // which the scenes were added.
    world.engine().LoadSceneNow(0);
    world.Tick();
    world.engine().LoadScene(1);
    EXPECT_NE(world.engine().FindByName("Old"), nullptr) << "a load waits for the end of the frame";
    world.Tick();
    EXPECT_EQ(world.engine().ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(world.engine().FindByName("Old"), nullptr);
    EXPECT_NE(world.engine().FindByName("New"), nullptr);
    EXPECT_NE(world.engine().FindByName("Keeper"), nullptr);
    EXPECT_TRUE(j.Has("Old.destroy"));
    EXPECT_FALSE(j.Has("Keeper.destroy"));
    // Started once in the first scene; crossing into the second does not start it again.
    EXPECT_EQ(j.Count("Keeper.start"), 1);
    EXPECT_EQ(world.engine().SceneCount(), 2);
}

// An engine that ends with several objects kept across loads destroys each of them once.
TEST(Scene, EveryKeptObjectIsDestroyedOnceWhenTheEngineEnds) {
    // Declared outside the block, so it can still be read after the world has ended and written
    // its last entries.
    Journal j;
    {
        TestWorld world;
        for (const char* name : {"Dispatcher", "LevelKeeper", "Third"}) {
            SceneObject& o = world.Spawn(name);
            o.AddComponent<Recorder>(&j);
            world.engine().KeepAcrossLoads(o);
        }
        world.Tick();
    }
    // Exactly one catches both an object that was missed and one that was destroyed twice.
    for (const char* name : {"Dispatcher", "LevelKeeper", "Third"})
        EXPECT_EQ(j.Count(std::string(name) + ".destroy"), 1) << name;
}

TEST(Scene, LoadOfAnUnknownIndexIsLoggedAndIgnored) {
    TestWorld world;
    world.Spawn("Stays");
    world.engine().LoadScene(7);
    // A load is carried out at the end of a frame, so only after this tick can it be seen that
    // nothing was replaced.
    world.Tick();
    EXPECT_NE(world.engine().FindByName("Stays"), nullptr);
    EXPECT_TRUE(world.log().Contains("no scene at build index 7"));
}

TEST(Scene, LookupsFindActiveObjectsOnly) {
    TestWorld world;
    SceneObject& hidden = world.Spawn("Manager");
    hidden.AddComponent<DerivedManager>();
    hidden.SetTag("Blade");
    // The same object is asked for while inactive and again while active, so nothing but the
    // active flag can explain the different answers.
    hidden.SetActive(false);
    EXPECT_EQ(world.engine().FindFirstObjectOfType<BaseManager>(), nullptr);
    EXPECT_EQ(world.engine().FindByName("Manager"), nullptr);
    EXPECT_EQ(world.engine().FindWithTag("Blade"), nullptr);
    hidden.SetActive(true);
    EXPECT_NE(world.engine().FindFirstObjectOfType<BaseManager>(), nullptr) << "a derived type counts";
    EXPECT_EQ(world.engine().FindByName("Manager"), &hidden);
    EXPECT_EQ(world.engine().FindWithTag("Blade"), &hidden);
    EXPECT_FALSE(hidden.CompareTag("blade")) << "tags compare exactly";
}

// A component deep in a tree is listed once, not once per ancestor; inactive branches are left out.
TEST(Scene, FindObjectsOfTypeListsEachActiveComponentOnce) {
    TestWorld world;
    SceneObject& root = world.Spawn("Root");
    root.AddComponent<DerivedManager>();
    SceneObject& child = world.engine().CreateObject("Child", &root);
    SceneObject& grandchild = world.engine().CreateObject("Grandchild", &child);
    grandchild.AddComponent<DerivedManager>();
    SceneObject& hidden = world.engine().CreateObject("Hidden", &root);
    hidden.AddComponent<DerivedManager>();
    hidden.SetActive(false);
    std::vector<BaseManager*> found;
    world.engine().FindObjectsOfType(found);
    // Three components exist and the hidden one is left out. A search begun afresh from each
    // object would list the grandchild's three times: from the root, from the child and from
    // itself.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(&found[0]->Owner(), &root);
    EXPECT_EQ(&found[1]->Owner(), &grandchild);
}

TEST(Scene, ChildrenByNameAndPath) {
    TestWorld world;
    SceneObject& root = world.Spawn("Root");
    SceneObject& canvas = world.engine().CreateObject("Canvas", &root);
    SceneObject& bg = world.engine().CreateObject("ImageBg", &canvas);
    // Each part of the path goes down one level, whereas FindDescendant below searches the whole
    // subtree for a single name.
    EXPECT_EQ(root.FindChild("Canvas/ImageBg"), &bg);
    EXPECT_EQ(root.FindChild("ImageBg"), nullptr) << "direct children only";
    EXPECT_EQ(root.FindDescendant("ImageBg"), &bg);
    EXPECT_EQ(root.FindChild("Canvas/Missing"), nullptr);
    EXPECT_EQ(bg.Path(), "Root/Canvas/ImageBg");
}

TEST(Scene, ReparentingKeepsTheWorldPlacement) {
    TestWorld world;
    SceneObject& parent = world.Spawn("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(EulerDegrees(0, 90, 0));
    parent.SetLocalScale(Vec3(2.0f));
    SceneObject& child = world.engine().CreateObject("Child", &parent);
    child.SetLocalPosition({1, 0, 0});
    Vec3 world0 = child.Position();
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about y to (0, 0, -2), then
    // moved by the parent's (10, 0, 0).
    Near(world0, {10, 0, -2});
    child.SetParent(nullptr);
    Near(child.Position(), world0);
    // With no parent left to supply it, the factor of 2 moves into the child's own scale.
    Near(child.LocalScale(), Vec3(2.0f));
    child.SetParent(&parent);
    // Going back under the parent undoes this: the world placement stays and the local one is
    // worked out again.
    Near(child.LocalPosition(), {1, 0, 0});
    // With false the local values are kept as they are instead of being worked out from the world
    // placement.
    child.SetParent(&parent, false);
    Near(child.LocalPosition(), {1, 0, 0});
    // Allowing this would close a ring, and a walk up through the parents would never end.
    parent.SetParent(&child);   // into its own subtree: refused
    EXPECT_EQ(parent.Parent(), nullptr);
}

}  // namespace
}  // namespace eng::test
