// The one launch of a template copy that the pools do not serve.
#include "content/runner/LaunchOnStart.h"

#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/physics/Rigidbody.h"

namespace content {

void LaunchOnStart::OnStart() {
    eng::Rigidbody* body = Owner().GetComponent<eng::Rigidbody>();
    if (!body) return;
    body->SetVelocity(Owner().Up() * speed);
    body->SetAngularVelocity(eng::Vec3(0.0f, 0.0f, spin * eng::Deg2Rad));
}

}  // namespace content
