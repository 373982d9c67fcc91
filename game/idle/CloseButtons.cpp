// CloseButtons: the tap hides the window around the button.
#include "game/idle/CloseButtons.h"

#include "engine/core/SceneObject.h"
#include "engine/core/SetupError.h"
#include "engine/ui/Button.h"
#include "game/guidance/Sounds.h"

namespace game {

void CloseButtons::OnStart() {
    closeButton = Owner().GetComponent<eng::Button>();
    if (!closeButton) eng::FailSetup("CloseButtons on '%s': no button on its object", Owner().Path().c_str());
    closeButton->onClick.AddListener(this, [this] {
        Sounds::Tap();
        CloseTab();
    });
}

void CloseButtons::CloseTab() {
    if (eng::SceneObject* window = Owner().Parent()) window->SetActive(false);
}

void CloseButtons::OnCloned(const eng::CloneMap& map) { map.Remap(closeButton); }

}  // namespace game
