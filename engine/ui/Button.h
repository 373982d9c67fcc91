// A button: a press that starts over it and is released over it fires onClick once, as phone
// interfaces do; a release elsewhere, a cancelled touch or a non-interactable button fires
// nothing. Its colour set is written to the target image whenever the interface is drawn, so
// that image's colour belongs to the button: normal, highlighted (a finger over it that is not pressing it, or
// its pressing finger slid off), pressed, disabled (not interactable, itself or through a group).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"   // Required for: Color (header-only, shared with the renderer)
#include "engine/ui/UiEvent.h"

namespace eng {

class UiImage;

struct ColorSet {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class ButtonState : uint8_t { Normal, Highlighted, Pressed, Disabled };

class Button : public Cloneable<Button> {
public:
    UiEvent onClick;
    bool interactable = true;
    ColorSet colors;
    // The image the colours go to; the image on the button's own object when empty at start.
    Ref<UiImage> targetImage;

    // This frame's state, as its touches and the interactable flags leave it now.
    ButtonState State() const;
    // Interactable itself and not switched off by a canvas group above it.
    bool IsInteractableInHierarchy() const;
    // Runs the listeners as a completed press would (for scripted presses and bots).
    void Click() { onClick.Invoke(); }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    friend class UiSystem;
    ButtonState inputState_ = ButtonState::Normal;   // from touches when last drawn: Normal, Highlighted or Pressed
};

}  // namespace eng
