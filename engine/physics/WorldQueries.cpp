// Queries on the world: the colliders that touch a sphere.
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>

namespace eng::physics_detail {

namespace {

// Gathers the proxies the broadphase finds in a box; OverlapSphere then runs its exact shape tests
// on the list once the search is over.
struct AabbCollect : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

int WorldImpl::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers) {
    // Colliders enabled or changed since the last step still wait in the dirty lists, so they are
    // filed before the search.
    Flush();
    out.clear();
    candidates_.clear();
    AabbCollect collect;
    collect.out = &candidates_;
    // A radius of 0 or less asks about a point: the box shrinks to the centre, and the sphere
    // below keeps 1e-6.
    const float r = std::max(radius, 0.0f);
    broadphase_.aabbTest(ToBt(center - Vec3(r)), ToBt(center + Vec3(r)), collect);
    btSphereShape sphere(std::max(r, 1e-6f));
    const btTransform at(btQuaternion::getIdentity(), ToBt(center));
    for (const btCollisionObject* obj : candidates_) {
        CollectEntries(obj, entriesA_, true);
        for (const Entry& e : entriesA_) {
            if (!e.col || !e.col->comp) continue;
            if (!includeTriggers && e.trigger) continue;
            if (Touching(&sphere, at, e.shape, e.pose)) out.push_back(e.col->comp);
        }
    }
    return static_cast<int>(out.size());
}

}  // namespace eng::physics_detail
