// CloseButtons: the tap hides the window around the button.
#include "game/idle/CloseButtons.h"

#include "engine/scene/SceneObject.h"
#include "engine/core/SetupError.h"
#include "engine/ui/Button.h"
#include "game/guidance/Sounds.h"

namespace game {

// Wires the button on the same object to CloseTab, which deactivates the parent and so takes the
// button away with it.
void CloseButtons::OnStart() {
    closeButton = Owner().GetComponent<eng::Button>();
    eng::Require(closeButton, "no button on its object");
    closeButton->onClick.AddListener(this, [this] {
        Sounds::Tap();
        CloseTab();
    });
}

void CloseButtons::CloseTab() {
    // With no parent there is nothing to hide and the tap only makes its sound.
    if (eng::SceneObject* window = Owner().Parent()) window->SetActive(false);
}

}  // namespace game
