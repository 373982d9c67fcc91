// The physics world's public face: the worlds the physics layer owns and the calls that forward
// to its insides (detail/WorldImpl.h, whose parts live in the World*.cpp files).
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

using physics_detail::WorldImpl;

namespace {

// Owns the worlds made through Install and forwards the public calls to each world's WorldImpl.
// The list pairs an engine's address with its world and is built on first use. A world registers
// with its engine while being constructed; on destruction it detaches its components before
// leaving the engine and freeing the implementation. The static Physics query looks up the current
// engine's world on each call.
std::vector<std::pair<const Engine*, std::unique_ptr<PhysicsWorld>>>& Installed() {
    static std::vector<std::pair<const Engine*, std::unique_ptr<PhysicsWorld>>> installed;
    return installed;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsSettings& settings)
    : impl_(std::make_unique<WorldImpl>(*this, engine, settings)) {
    engine.AddSubsystem(*this);   // a host's own AddSubsystem call changes nothing
    // Picks up components enabled before this world existed, whose own OnEnable found nothing to
    // register with.
    impl_->AdoptLiveComponents();
}

PhysicsWorld::~PhysicsWorld() {
    Engine* engine = &impl_->engine_;
    impl_->DetachAll();
    // The pointer is compared before it is used, because an installed world may be freed after its
    // engine has gone.
    if (Engine::CurrentOrNull() == engine) engine->RemoveSubsystem(*this);
    impl_.reset();
}

void PhysicsWorld::SetLayerPair(int a, int b, LayerPair pair) { impl_->SetLayerPair(a, b, pair); }

LayerPair PhysicsWorld::GetLayerPair(int a, int b) const { return impl_->GetLayerPair(a, b); }

PhysicsWorld& PhysicsWorld::Install(Engine& engine, const PhysicsSettings& settings) {
    // An engine has at most one installed world: the earlier one is destroyed before its
    // replacement is built.
    Uninstall(engine);
    auto world = std::make_unique<PhysicsWorld>(engine, settings);
    // Stays valid when the pointer moves into the list or the list grows, since the world itself
    // does not move on the heap.
    PhysicsWorld& ref = *world;
    engine.AddSubsystem(ref);
    Installed().emplace_back(&engine, std::move(world));
    return ref;
}

void PhysicsWorld::Uninstall(const Engine& engine) {
    auto& installed = Installed();
    for (auto it = installed.begin(); it != installed.end(); ++it)
        if (it->first == &engine) {
            // Taking ownership first lets the entry leave the list before the world's destructor
            // runs. The erase invalidates the iterator, so the loop must end here.
            std::unique_ptr<PhysicsWorld> world = std::move(it->second);
            installed.erase(it);
            return;   // world goes here
        }
}

Engine& PhysicsWorld::GetEngine() const { return impl_->engine_; }
const PhysicsSettings& PhysicsWorld::Settings() const { return impl_->settings_; }

Vec3 PhysicsWorld::Gravity() const { return impl_->settings_.gravity; }

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers) {
    return impl_->OverlapSphere(center, radius, out, includeTriggers);
}

const PhysicsStats& PhysicsWorld::Stats() const { return impl_->stats_; }
void PhysicsWorld::PhysicsStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::ApplyConstraints() { impl_->ApplyConstraints(); }
void PhysicsWorld::ObjectDestroyed(SceneObject& object) { impl_->ObjectDestroyed(object); }
void PhysicsWorld::SceneUnloading() {}

int Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, bool includeTriggers) {
    Engine* engine = Engine::CurrentOrNull();
    if (PhysicsWorld* world = engine ? engine->Find<PhysicsWorld>() : nullptr)
        return world->OverlapSphere(center, radius, out, includeTriggers);
    // Without this the caller would still see hits from an earlier query beside a count of 0.
    out.clear();
    return 0;
}

namespace physics_detail {

void NoWorld(const char* what, const SceneObject& o) {
    static bool logged = false;
    // One flag serves the whole process, so only the first component to get here is logged.
    if (logged) return;
    logged = true;
    Log::Line("physics: %s on %s does nothing: this engine has no PhysicsWorld", what, o.Path().c_str());
}

}  // namespace physics_detail

}  // namespace eng
