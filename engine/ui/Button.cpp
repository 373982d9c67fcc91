// A button's state and its target image.
#include "engine/ui/Button.h"

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace eng {

bool Button::IsInteractableInHierarchy() const {
    if (!interactable) return false;
    for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->IsEnabled() && !g->interactable) return false;
        if (o->GetComponent<Canvas>()) break;
    }
    return true;
}

// Asked of the touches now: the colours wait for the interface to be drawn.
ButtonState Button::State() const {
    if (!IsInteractableInHierarchy()) return ButtonState::Disabled;
    const UiSystem* ui = GetEngine().Find<UiSystem>();
    return ui ? ui->InputStateOf(*this) : inputState_;
}

void Button::OnCreate() {
    if (!targetImage) targetImage = Owner().GetComponent<UiImage>();
}

void Button::OnEnable() { inputState_ = ButtonState::Normal; }

}  // namespace eng
