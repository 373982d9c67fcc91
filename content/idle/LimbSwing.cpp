// Copies the body's walk state onto the limbs every frame.
#include "content/idle/LimbSwing.h"

#include "engine/scene/SceneObject.h"
#include "engine/render/Animator.h"

namespace content {

void LimbSwing::OnFrame(float) {
    if (!body) return;
    const bool walking = body->GetBool("Walk");
    for (auto& limb : limbs)
        if (limb) limb->SetBool("Walk", walking);
}

}  // namespace content
