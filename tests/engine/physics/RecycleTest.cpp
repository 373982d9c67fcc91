// Pooled objects coming and going: a note handed out again takes no memory once the world has
// seen it, and the records a body or collider leaves behind serve the next ones without
// carrying anything over.
#include <gtest/gtest.h>


#include "engine/physics/detail/BulletMemory.h"
#include "tests/engine/physics/PhysicsKit.h"
#include "tests/support/HeapCount.h"

namespace eng::test {
namespace {

// A table, a kinematic blade with a trigger capsule, and a pool of banknotes: dynamic bodies
// with a solid box that are handed out, thrown up and hidden again, as the runner does.
struct NotePool {
    TestWorld w;
    SceneObject* blade = nullptr;
    std::vector<SceneObject*> notes;
    int next = 0;

    explicit NotePool(const PhysicsSettings& settings = {}) {
        w.EnablePhysics(settings);
        SceneObject& table = Place(w, "Table", Vec3(0, -1, 0));
        AddBox(table, Vec3(20, 1, 20));
        blade = &Place(w, "Blade", Vec3(-6, 2, 0));
        auto& body = blade->AddComponent<Rigidbody>();
        body.SetKinematic(true);
        auto& capsule = blade->AddComponent<CapsuleCollider>();
        capsule.SetTrigger(true);
        capsule.SetRadius(0.25f);
        capsule.SetDirection(2);
        for (int i = 0; i < 8; ++i) {
            SceneObject& note = Place(w, "Note", Vec3(0));
            note.AddComponent<Rigidbody>().SetMass(1.0f);
            AddBox(note, Vec3(0.8f, 0.4f, 0.02f));
            note.SetActive(false);
            notes.push_back(&note);
        }
    }
    // Hands out the next note, throws it up, lets it fly while the blade swipes, hides it.
    void Round() {
        SceneObject& note = *notes[static_cast<std::size_t>(next)];
        next = (next + 1) % static_cast<int>(notes.size());
        note.SetActive(true);
        note.SetPosition(Vec3(0.3f * float(next), 0, 0));
        note.GetComponent<Rigidbody>()->AddForce(Vec3(0, 8, 0), ForceMode::Impulse);
        for (int i = 0; i < 20; ++i) {
            blade->SetPosition(Vec3(i % 2 ? 6.0f : -6.0f, 2, 0));
            StepOnce(w);
        }
        note.SetActive(false);
        StepOnce(w);
    }
};

TEST(Recycle, ANoteHandedOutAgainTakesNoMemoryOnceTheWorldHasSeenIt) {
    NotePool pool;
    for (int i = 0; i < 16; ++i) pool.Round();   // every note out twice
    const uint64_t news = HeapAllocations();
    const std::size_t blocks = physics_detail::BulletBlocksFromSystem();
    for (int i = 0; i < 40; ++i) pool.Round();
    EXPECT_EQ(HeapAllocations() - news, 0u) << "records and lists are reused";
    EXPECT_EQ(physics_detail::BulletBlocksFromSystem() - blocks, 0u) << "Bullet's blocks come back from the lists";
}

// A zone trigger at the origin (2 wide) and a kinematic newcomer 2.5 away: a box 4 wide would
// reach into the zone, a small sphere does not. Whatever left before the newcomer came must
// not lend it its shape, its size, its side or its speed.
TEST(Recycle, ARecordThatComesBackCarriesNothingOver) {
    struct Case {
        const char* what;
        bool leaverIsBigBox;   // else a small sphere
        bool newcomerIsBigBox;
        bool expectTouch;
    };
    const Case cases[] = {
        {"a small sphere after a big box", true, false, false},
        {"a big box after a small sphere", false, true, true},
        {"a big box after a big box", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        w.EnablePhysics();
        SceneObject& zone = Place(w, "Zone", Vec3(0));
        AddBox(zone, Vec3(2.0f), true);
        TriggerLog& zoneLog = zone.AddComponent<TriggerLog>();
        // Set up while inactive, as a pooled copy is: enabling is all the world hears of it.
        auto make = [&](const char* name, bool bigBox) -> SceneObject& {
            SceneObject& o = Place(w, name, Vec3(2.5f, 0, 0));
            o.SetActive(false);
            o.AddComponent<Rigidbody>().SetKinematic(true);
            if (bigBox) AddBox(o, Vec3(4.0f));
            else AddSphere(o, 0.25f);
            o.SetActive(true);
            return o;
        };
        SceneObject& leaver = make("Leaver", c.leaverIsBigBox);
        StepOnce(w);
        leaver.SetActive(false);
        StepOnce(w, 2);   // its records are spare now
        zoneLog.Clear();
        make("Newcomer", c.newcomerIsBigBox);
        StepOnce(w, 2);
        EXPECT_EQ(zoneLog.With("Newcomer"), c.expectTouch ? "ES" : "");
        EXPECT_EQ(zoneLog.With("Leaver"), "");
    }
}

TEST(Recycle, ABodyThatComesBackStartsFromItsOwnVelocityNotTheLastOnes) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& faller = Place(w, "Faller", Vec3(0, 10, 0));
    faller.AddComponent<Rigidbody>().SetVelocity(Vec3(0, -20, 0));
    AddBox(faller, Vec3(1.0f));
    StepOnce(w, 5);
    faller.SetActive(false);
    StepOnce(w, 2);
    SceneObject& floater = Place(w, "Floater", Vec3(5, 10, 0));
    auto& body = floater.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    AddBox(floater, Vec3(1.0f));
    StepOnce(w, 3);
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
    EXPECT_EQ(floater.Position(), Vec3(5, 10, 0));
}

}  // namespace
}  // namespace eng::test
