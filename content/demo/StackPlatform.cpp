// A stack platform's body, box, constraint and manager.
#include "content/demo/StackPlatform.h"

#include "engine/physics/Physics.h"
#include "game/runner/PlatformManager.h"

namespace content {

void AddStackPlatformParts(eng::SceneObject& o) {
    auto& body = o.AddComponent<eng::Rigidbody>();
    // Kinematic, so gravity and contacts don't move the platform; its position comes from code and
    // the constraint.
    body.SetKinematic(true);
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.SetSize(StackPlatformBox);
    // Half the height, 0.2, lifts the box so it spans y 0 to 0.4 above the origin.
    box.SetCenter(eng::Vec3(0.0f, StackPlatformBox.y * 0.5f, 0.0f));
    box.SetTrigger(true);
    auto& constraint = o.AddComponent<eng::ParentConstraint>();
    constraint.translationAxis = eng::Axis::Y | eng::Axis::Z;
    constraint.SetEnabled(false);
    o.AddComponent<game::PlatformManager>();
}

}  // namespace content
