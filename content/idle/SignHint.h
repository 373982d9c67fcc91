// Keeps a hint on a room sign: on the object holding the hint's canvas, it moves the hint's
// rectangle onto the sign's rectangle every frame (wherever the sign's placement has put it),
// shows the hint only while the sign shows, and nudges it like a tapping finger.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class CanvasGroup;
class UiRect;
}  // namespace eng

namespace content {

class SignHint : public eng::Cloneable<SignHint> {
public:
    eng::Ref<eng::UiRect> sign;             // the sign's button
    eng::Ref<eng::CanvasGroup> signGroup;   // the sign's canvas group: its shown state
    eng::Ref<eng::UiRect> hint;             // kept with its pivot on the sign's middle
    float nudge = 0.08f;                    // scale swing of the hint

protected:
    void OnAfterFrame(float dt) override;

private:
    float phase_ = 0.0f;
};

}  // namespace content
