// The automatic blade's interval timer and its pick of the note to cut.
#include "game/runner/BladeAI.h"

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/SetupError.h"
#include "game/frame/SettingsKeys.h"
#include "game/runner/MoneySpawner.h"

namespace game {

// Counts the seconds since the last automatic cut and, once the bought interval has passed, shows
// the hand of the first listed note if it is high enough.
void BladeAI::OnStart() {
    moneySpawner = GetEngine().FindFirstObjectOfType<MoneySpawner>();
    upgradeBlade = GetEngine().Store().GetFloat(SettingsKeys::BladeUpgrade, SettingsKeys::BladeUpgradeDefault);
}

void BladeAI::OnFrame(float dt) {
    if (upgradeBlade >= 10.0f) return;
    time += dt;
    if (upgradeBlade <= time) CutMoney();
}

void BladeAI::CutMoney() {
    eng::Require(moneySpawner, "the scene has no MoneySpawner");
    if (moneySpawner->moneys.empty()) return;
    eng::SceneObject* first = moneySpawner->moneys.front().Get();
    if (!first || first->Position().y < MinCutHeight) return;
    eng::SceneObject* hand = first->FindChild("Hand");
    if (!hand) eng::FailSetup("banknote '%s' has no child \"Hand\"", first->Path().c_str());
    hand->SetActive(true);
    // Reset only here, so a cut that found no note, or one too low, is tried again every frame.
    time = 0.0f;
}

void BladeAI::BladeUpgrade() {
    eng::SettingsStore& store = GetEngine().Store();
    // From 10, where OnFrame does nothing, one purchase gives 9.5 and starts the timer.
    store.SetFloat(SettingsKeys::BladeUpgrade, upgradeBlade - 0.5f);
    upgradeBlade = store.GetFloat(SettingsKeys::BladeUpgrade);
}

}  // namespace game
