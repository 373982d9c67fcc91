// The push waits one physics step: the pool turns and places the cut note after showing it.
#include "content/runner/SplitApart.h"

#include "engine/scene/SceneObject.h"
#include "engine/physics/Rigidbody.h"

namespace content {

void SplitApart::OnEnable() { StartRoutine(Push()); }

eng::Routine SplitApart::Push() {
    co_await eng::WaitPhysicsStep{};
    eng::SceneObject& half = Owner();
    auto* body = half.GetComponent<eng::Rigidbody>();
    if (!body || body->IsKinematic()) co_return;
    eng::Vec3 out = half.Rotation() * eng::Vec3(side, 0.0f, 0.0f);
    out.z = 0.0f;   // the halves stay in the notes' plane
    const float length = eng::Length(out);
    if (length < 1e-4f) co_return;
    body->AddForce(out * (speed / length), eng::ForceMode::VelocityChange);
}

}  // namespace content
