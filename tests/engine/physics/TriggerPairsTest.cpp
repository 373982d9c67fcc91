// The trigger pass's own list of broadphase pairs against Bullet's pair cache, while triggers
// and solids fly through each other, come and go, and a matrix change files everything again:
// the list holds exactly the cache's pairs that have a trigger or a mover on one side.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/detail/WorldImpl.h"
#include "tests/engine/physics/PhysicsKit.h"

namespace eng::test {
namespace {

using Key = std::pair<const void*, const void*>;

Key Ordered(const void* a, const void* b) { return a < b ? Key(a, b) : Key(b, a); }

std::vector<Key> FromCache(physics_detail::WorldImpl& world) {
    std::vector<Key> keys;
    btOverlappingPairCache* cache = world.broadphase_.getOverlappingPairCache();
    for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& p = cache->getOverlappingPairArray()[i];
        if ((p.m_pProxy0->m_collisionFilterGroup | p.m_pProxy1->m_collisionFilterGroup) & physics_detail::TriggerGroups)
            keys.push_back(Ordered(p.m_pProxy0, p.m_pProxy1));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<Key> FromList(physics_detail::WorldImpl& world) {
    std::vector<Key> keys;
    for (const auto& e : world.triggerPairs_.List()) keys.push_back(Ordered(e.a, e.b));
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(TriggerPairs, TheListFollowsBulletsPairCacheThroughPlay) {
    TestWorld w;
    PhysicsSettings settings;
    settings.expectedTriggerPairs = 16;   // small, so that the index grows during the test
    PhysicsWorld& world = w.EnablePhysics(settings);
    SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
    AddBox(floor, Vec3(12, 1, 4));
    SceneObject& zone = Place(w, "Zone", Vec3(0, 1, 0));
    AddBox(zone, Vec3(6, 2, 4), true);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = Place(w, i % 2 ? "Note" : "Piece", Vec3(u(rng) * 5, 1 + u(rng), u(rng)));
        o.AddComponent<Rigidbody>().SetVelocity(Vec3(u(rng) * 3, 4 + u(rng) * 3, 0));
        AddBox(o, Vec3(0.5f, 0.1f, 0.5f), i % 2 == 1);
        objects.push_back(&o);
    }
    int checked = 0, mostPairs = 0;
    for (int step = 0; step < 240; ++step) {
        if (step % 7 == 0) {
            SceneObject* o = objects[static_cast<std::size_t>(step / 7) % objects.size()];
            o->SetActive(!o->IsActiveSelf());   // leaves the world, or comes back
        }
        if (step % 11 == 0) objects[static_cast<std::size_t>(step) % objects.size()]->GetComponent<BoxCollider>()->SetTrigger(step % 2 == 0);
        if (step == 120) world.SetLayerPair(0, 0, LayerPair::Ignore);
        StepOnce(w);
        const std::vector<Key> cache = FromCache(world.Impl());
        ASSERT_EQ(FromList(world.Impl()), cache) << "at step " << step;
        mostPairs = std::max(mostPairs, static_cast<int>(cache.size()));
        ++checked;
    }
    EXPECT_EQ(checked, 240);
    EXPECT_GT(mostPairs, 32) << "the index grew past its first size";
}

}  // namespace
}  // namespace eng::test
