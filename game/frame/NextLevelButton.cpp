// NextLevelButton: the press goes to the interface manager's success path.
#include "game/frame/NextLevelButton.h"

#include "engine/frame/Engine.h"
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
    eng::Require(nextLevelButton, "no button on its object; the level cannot be won here");
    nextLevelButton->onClick.AddListener(this, [this] {
        Sounds::Tap();
        NextLevel();
    });
}

void NextLevelButton::NextLevel() {
    UIBaseManager* ui = UIBaseManager::Instance();
    // Without the interface manager nothing would be won; the button stays for another try.
    eng::Require(ui, "the scene has no UIManager");
    ui->SuccesGame();
    if (auto* image = Owner().GetComponent<eng::UiImage>()) image->SetEnabled(false);
    Owner().SetActive(false);
}

}  // namespace game
