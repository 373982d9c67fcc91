// The speed-upgrade zone's request, its bar, its stored level and price, and the speed it gives.
#include "game/idle/UpgradeArea.h"

#include "engine/frame/Engine.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/idle/IdleCharacter.h"
#include "game/idle/JoystickControl.h"
#include "game/idle/ZonePayment.h"
#include "game/idle/ZoneSign.h"

namespace game {

void UpgradeArea::OnStart() {
    eng::SceneObject* player = GetEngine().FindByName(Tags::Player);
    idleMoneyManager = player ? player->GetComponent<IdleCharacter>() : nullptr;
    jControl = player ? player->GetComponent<JoystickControl>() : nullptr;
    priceKey_ = SettingsKeys::NeedMoneyCount(Owner().Name());
    levelKey_ = SettingsKeys::LevelOf(Owner().Name());
    eng::SettingsStore& store = GetEngine().Store();
    // The values set in the scene serve as defaults, so a zone with nothing stored yet starts at
    // its own first price and level.
    needMoneyCount = store.GetFloat(priceKey_, needMoneyCount);
    level = store.GetInt(levelKey_, level);
    if (Owner().CompareTag(Tags::UpgradeSpeed)) {
        if (!jControl) eng::FailSetup("no object \"Player\" with a JoystickControl: name the player object \"Player\" and give it one");
        // The speed is rebuilt from the stored level at each start: level 4 adds 3, taking a
        // movSpeed of 5 to 8. Level 1 adds nothing.
        if (level > 1) jControl->movSpeed += static_cast<float>(level - 1);   // 1 per level above 1
    }
    fillImage = &ZoneSign::Find<eng::UiImage>(Owner(), ZoneSign::FillPath, "image");
    priceText = &ZoneSign::Find<eng::Label>(Owner(), ZoneSign::PricePath, "label");
    ZoneSign::ShowPrice(*priceText, needMoneyCount);
}

// isOpenProcess stays set until SetFill or SetFalse finishes, so a request made while the bar
// fills or the refusal shows is dropped and cannot charge twice.
void UpgradeArea::SetMoneyToUpgradeArea() {
    if (isOpenProcess) return;
    isOpenProcess = true;
    if (ZonePayment::PayOrRefuse(*this, needMoneyCount, idleMoneyManager.Get())) {
        StartRoutine(SetFill());
    } else {
        StartRoutine(SetFalse());
    }
}

// Ends a refusal: the zone takes no new request during the second its message stays up.
eng::Routine UpgradeArea::SetFalse() {
    co_await eng::WaitSeconds(1.0f);
    ZoneSign::Show(Owner(), ZoneSign::NotEnoughPath, false);
    isOpenProcess = false;
}

eng::Routine UpgradeArea::SetFill() {
    // Carried from frame to frame through one fill; each purchase starts again from rest.
    float velocity = 0.0f;
    while (fillImage && fillImage->fillAmount < 1.0f) {
        co_await eng::WaitFrame{};
        ZonePayment::StepFill(*fillImage, velocity, GetEngine().Time().deltaTime);
    }
    if (fillImage) fillImage->fillAmount = 0.0f;
    // The cast drops the fraction of the half, so prices stay whole: 100 becomes 150, then 225,
    // then 337 (half of 225 is 112.5, added as 112).
    needMoneyCount += static_cast<float>(static_cast<long long>(needMoneyCount / 2.0f));
    eng::SettingsStore& store = GetEngine().Store();
    store.SetFloat(priceKey_, needMoneyCount);
    ++level;
    store.SetInt(levelKey_, level);
    if (priceText) ZoneSign::ShowPrice(*priceText, needMoneyCount);
    // Adds just the level gained now, since OnStart has already added the earlier ones.
    if (Owner().CompareTag(Tags::UpgradeSpeed) && jControl) jControl->movSpeed += 1.0f;
    isOpenProcess = false;
}

}  // namespace game
