// A part of the platform that takes its turn in the frame order: physics steps, rendering,
// end-of-frame work. The engine core knows them only through this interface.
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
    // After the after-frame calls: draw the frame.
    virtual void Render() {}
    // An object is about to be destroyed (its components still exist).
    virtual void ObjectDestroyed(SceneObject& object) { (void)object; }
    // The scene is about to be replaced.
    virtual void SceneUnloading() {}
};

}  // namespace eng
