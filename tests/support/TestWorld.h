// The fixture every engine and game test shares: an engine with an in-memory settings store,
// counting haptics, recorded analytics and scripted touches, ticked frame by frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/frame/Engine.h"
#include "engine/input/TouchTracker.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng::test {

class TestWorld {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;

    explicit TestWorld(uint64_t seed = 1);
    ~TestWorld();

    Engine& engine() { return *engine_; }
    SettingsStore& store() { return store_; }
    CountingHaptics& haptics() { return haptics_; }
    RecordingAnalytics& analytics() { return analytics_; }
    TouchTracker& touches() { return touches_; }
    LogCapture& log() { return log_; }

    // Adds a scene made by builder and loads it at once; returns its build index.
    int LoadScene(std::function<void(Engine&, Scene&)> builder, std::string name = "test");
    // A fresh object in the current scene (an empty scene is loaded first when there is none).
    SceneObject& Spawn(std::string name);
    // Runs n frames of FrameTime (or dt) seconds.
    void Tick(int frames = 1, float dt = FrameTime);
    // Runs frames until the game clock has advanced by at least seconds.
    void RunFor(float seconds, float dt = FrameTime);

    // Gives the engine a physics world, registered as its subsystem (a second call returns the
    // same world). Tests that never call it run without physics; those that do link
    // pf_engine_physics. Colliders and bodies made before the call join the world too.
    PhysicsWorld& EnablePhysics(const PhysicsSettings& settings = {}) {
        if (!physics_) {
            auto world = std::make_unique<PhysicsWorld>(*engine_, settings);
            engine_->AddSubsystem(*world);
            physics_ = std::move(world);
        }
        return static_cast<PhysicsWorld&>(*physics_);
    }
    PhysicsWorld* physics() const { return static_cast<PhysicsWorld*>(physics_.get()); }

private:
    LogCapture log_;
    SettingsStore store_;
    CountingHaptics haptics_;
    RecordingAnalytics analytics_;
    TouchTracker touches_;
    std::unique_ptr<Engine> engine_;
    // Held as its base so that this fixture links without the physics library; it goes after
    // the engine (the destructor resets the engine first).
    std::unique_ptr<Subsystem> physics_;
};

}  // namespace eng::test
