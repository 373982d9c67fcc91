// Passes the character's "Walk" to the animators of its arms and legs, so they swing while
// it walks and hang still while it stands.
#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
}

namespace content {

class LimbSwing : public eng::Cloneable<LimbSwing> {
public:
    eng::Ref<eng::Animator> body;                 // the character's own animator
    std::array<eng::Ref<eng::Animator>, 4> limbs; // two arms, two legs

protected:
    void OnFrame(float dt) override;
};

}  // namespace content
