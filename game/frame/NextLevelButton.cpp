// NextLevelButton: the press goes to the interface manager's success path.
#include "game/frame/NextLevelButton.h"

#include "engine/core/Engine.h"
#include "engine/core/SetupError.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/frame/GManager.h"
#include "game/frame/UIBaseManager.h"
#include "game/guidance/Sounds.h"

namespace game {

void NextLevelButton::OnStart() {
    gManager = GetEngine().FindFirstObjectOfType<GManager>();
    nextLevelButton = Owner().GetComponent<eng::Button>();
    if (!nextLevelButton)
        eng::FailSetup("NextLevelButton on '%s': no button on its object; the level cannot be won here",
                       Owner().Path().c_str());
    nextLevelButton->onClick.AddListener(this, [this] {
        Sounds::Tap();
        NextLevel();
    });
}

void NextLevelButton::NextLevel() {
    UIBaseManager* ui = UIBaseManager::Instance();
    // Without the interface manager nothing would be won; the button stays for another try.
    if (!ui) eng::FailSetup("NextLevelButton on '%s': the scene has no UIManager", Owner().Path().c_str());
    ui->SuccesGame();
    if (auto* image = Owner().GetComponent<eng::UiImage>()) image->SetEnabled(false);
    Owner().SetActive(false);
}

void NextLevelButton::OnCloned(const eng::CloneMap& map) {
    map.Remap(nextLevelButton);
    map.Remap(gManager);
}

}  // namespace game
