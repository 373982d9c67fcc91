// A zone's payment on a stop and its bar's fill.
#include "game/idle/ZonePayment.h"

#include "engine/core/SetupError.h"
#include "engine/tween/Smoothing.h"
#include "engine/ui/UiImage.h"
#include "game/economy/MoneyManager.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/Vibrations.h"
#include "game/idle/IdleCharacter.h"
#include "game/idle/ZoneSign.h"

namespace game::ZonePayment {

// The bank is compared first, so a refusal leaves the money untouched and never looks at payer. A
// bank holding exactly the price pays: 100 against 100 leaves 0.
bool PayOrRefuse(const eng::Component& zone, float price, IdleCharacter* payer) {
    const eng::SceneObject& owner = zone.Owner();
    MoneyManager* manager = MoneyManager::Instance();
    if (!manager) eng::FailSetup("the scene has no MoneyManager");
    if (manager->money < price) {
        Vibrations::Failure();
        Sounds::Refused();
        // The message stays up until the caller hides it, as UpgradeArea::SetFalse does after a
        // second.
        ZoneSign::Show(owner, ZoneSign::NotEnoughPath, true);
        return false;
    }
    Vibrations::Succes();
    Sounds::Purchase();
    manager->IncreaseMoneyAndWrite(-price);
    if (!payer) eng::FailSetup("no object \"Player\" with an IdleCharacter: name the player object \"Player\" and give it one");
    payer->InstantiateMoney();
    return true;
}

// SmoothDamp updates velocity on each call, so the caller must pass the same variable for the
// whole fill, starting at zero.
void StepFill(eng::UiImage& fill, float& velocity, float dt) {
    fill.fillAmount = eng::SmoothDamp(fill.fillAmount, 1.0f, velocity, 0.1f * dt, dt, 10.0f);
}

}  // namespace game::ZonePayment
