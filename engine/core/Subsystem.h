// A part of the platform that takes its turn in the frame order: physics steps, rendering,
// end-of-frame work. The engine core knows them only through this interface.
#pragma once

namespace eng {

class SceneObject;

class Subsystem {
public:
    virtual ~Subsystem() = default;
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
