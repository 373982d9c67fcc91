// The area pay zone's request, its bar, its stored purchase and its reveal.
#include "game/idle/BuyNewArea.h"

#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Smoothing.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/Vibrations.h"
#include "game/idle/IdleCharacter.h"
#include "game/idle/ZoneSign.h"

namespace game {

void BuyNewArea::OnStart() {
    eng::SceneObject* player = GetEngine().FindByName(Tags::Player);
    idleMoneyManager = player ? player->GetComponent<IdleCharacter>() : nullptr;
    key_ = SettingsKeys::IsBought(Owner().Name());
    isBought = GetEngine().Store().GetInt(key_, 0);
    if (isBought == 1) {
        Close();
        return;
    }
    fillImage = &ZoneSign::Find<eng::UiImage>(Owner(), ZoneSign::FillPath, "image");
    priceText = &ZoneSign::Find<eng::Label>(Owner(), ZoneSign::PricePath, "label");
    ZoneSign::ShowPrice(*priceText, needMoneyCount);
}

// Bought: the character can no longer touch it, the sign goes and the area shows.
void BuyNewArea::Close() {
    if (auto* box = Owner().GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
    ZoneSign::Show(Owner(), ZoneSign::CanvasName, false);
    ZoneSign::Show(Owner(), ZoneSign::RevealName, true);
}

void BuyNewArea::UnlockNewArea() {
    if (isOpenProcess) return;
    isOpenProcess = true;
    MoneyManager* manager = MoneyManager::Instance();
    if (!manager) eng::FailSetup("the scene has no MoneyManager");
    if (manager->money >= needMoneyCount) {
        Vibrations::Succes();
        Sounds::Purchase();
        manager->IncreaseMoneyAndWrite(-needMoneyCount);
        if (!idleMoneyManager) eng::FailSetup("no object \"Player\" with an IdleCharacter: name the player object \"Player\" and give it one");
        idleMoneyManager->InstantiateMoney();
        StartRoutine(SetFill());
    } else {
        Vibrations::Failure();
        Sounds::Refused();
        ZoneSign::Show(Owner(), ZoneSign::NotEnoughPath, true);
        StartRoutine(SetFalse());
    }
}

eng::Routine BuyNewArea::SetFalse() {
    co_await eng::WaitSeconds(1.0f);
    ZoneSign::Show(Owner(), ZoneSign::NotEnoughPath, false);
    isOpenProcess = false;
}

eng::Routine BuyNewArea::SetFill() {
    float velocity = 0.0f;
    while (fillImage && fillImage->fillAmount < 1.0f) {
        co_await eng::WaitFrame{};
        const float dt = GetEngine().Time().deltaTime;
        fillImage->fillAmount = eng::SmoothDamp(fillImage->fillAmount, 1.0f, velocity, 0.1f * dt, dt, 10.0f);
    }
    isBought = 1;
    GetEngine().Store().SetInt(key_, 1);
    Close();
    Sounds::AreaOpen();
    isOpenProcess = false;
}

}  // namespace game
