// The area pay zone's request, its bar, its stored purchase and its reveal.
#include "game/idle/BuyNewArea.h"

#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/guidance/Sounds.h"
#include "game/idle/IdleCharacter.h"
#include "game/idle/ZonePayment.h"
#include "game/idle/ZoneSign.h"

namespace game {

void BuyNewArea::OnStart() {
    eng::SceneObject* player = GetEngine().FindByName(Tags::Player);
    idleMoneyManager = player ? player->GetComponent<IdleCharacter>() : nullptr;
    // The key comes from the object's own name, so renaming the object makes it lose its stored
    // purchase.
    key_ = SettingsKeys::IsBought(Owner().Name());
    isBought = GetEngine().Store().GetInt(key_, 0);
    // A zone bought in an earlier load closes here, before the bar and label are looked up, so
    // both references stay unset.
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
    // Requests are dropped while one is running; whichever routine starts below clears the flag at
    // its end.
    if (isOpenProcess) return;
    isOpenProcess = true;
    if (ZonePayment::PayOrRefuse(*this, needMoneyCount, idleMoneyManager.Get())) {
        StartRoutine(SetFill());
    } else {
        StartRoutine(SetFalse());
    }
}

// Keeps the refusal up for one second, and the zone takes no new request until it is hidden.
eng::Routine BuyNewArea::SetFalse() {
    co_await eng::WaitSeconds(1.0f);
    ZoneSign::Show(Owner(), ZoneSign::NotEnoughPath, false);
    isOpenProcess = false;
}

eng::Routine BuyNewArea::SetFill() {
    // Lives outside the loop because each step continues from the speed the last one left.
    float velocity = 0.0f;
    // A bar that is already full, or no longer exists, skips the wait and the purchase still
    // completes.
    while (fillImage && fillImage->fillAmount < 1.0f) {
        co_await eng::WaitFrame{};
        ZonePayment::StepFill(*fillImage, velocity, GetEngine().Time().deltaTime);
    }
    isBought = 1;
    // OnStart reads this 1 on the next load and goes straight to Close.
    GetEngine().Store().SetInt(key_, 1);
    Close();
    Sounds::AreaOpen();
    isOpenProcess = false;
}

}  // namespace game
