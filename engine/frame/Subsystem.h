// A part of the platform that takes its turns in the frame order (engine/frame/FrameOrder.h):
// input, physics steps, constraints, rendering. The engine knows them only through this
// interface; subsystems take each turn in the order they were added.
#pragma once

namespace eng {

class SceneObject;
struct InputState;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Right after input is sampled, before anything else of the frame: the interface hit-tests
    // touches here, so its press handlers run before components see the frame.
    virtual void InputSampled(InputState& input) { (void)input; }
    // After the components' physics-step calls: simulate one fixed step and deliver contacts.
    virtual void PhysicsStep(float dt) { (void)dt; }
    // After the after-frame calls, before any subsystem draws: move the objects that follow
    // others to their places (the physics world's parent constraints).
    virtual void ApplyConstraints() {}
    // After every subsystem applied its constraints: draw the frame.
    virtual void Render() {}
    // An object is about to be destroyed (its components still exist).
    virtual void ObjectDestroyed(SceneObject& object) { (void)object; }
    // The scene is about to be replaced.
    virtual void SceneUnloading() {}
};

}  // namespace eng
