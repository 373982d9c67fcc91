// What scene objects and components ask of the engine that runs them: their lifecycle calls
// and their timed routines. The frame's Engine implements it, so the scene layer never names
// the frame; Component::GetEngine is the one way up, and only code above the frame uses it.
#pragma once

#include "engine/routines/RoutineScheduler.h"

namespace eng {

class Component;
class SceneObject;

class SceneHost {
public:
    // The host that runs the game; asserts that one does.
    static SceneHost& Current();
    // The host that runs the game, or nullptr while none does.
    static SceneHost* CurrentOrNull() { return current_; }

protected:
    SceneHost() = default;
    ~SceneHost() = default;
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;
    // The host that runs from now on (nullptr: none).
    static void SetCurrent(SceneHost* host) { current_ = host; }

private:
    friend class Component;
    friend class SceneObject;

    virtual RoutineScheduler& Routines() = 0;
    // A component was added to a live object of the scene: it is created and, when enabled,
    // goes live (inside a scene builder this waits for the scene's own wake-up).
    virtual void ComponentAdded(Component& component) = 0;
    virtual void ComponentBecameLive(Component& component) = 0;
    virtual void ComponentLeftLive(Component& component) = 0;
    // A live object of the scene became active or inactive in its hierarchy.
    virtual void ActivationChanged(SceneObject& object, bool active) = 0;

    static SceneHost* current_;
};

}  // namespace eng
