// GoalProgress: one division a frame.
#include "game/frame/GoalProgress.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/ui/UiImage.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"

namespace game {

// A target of zero or below counts as reached, so the division never meets a zero divisor.
// Otherwise 250 of 500 gives 0.5, and 600 of 500 is held at 1.
float GoalProgress::Share(float run, float target) {
    if (target <= 0.0f) return 1.0f;
    return std::clamp(run / target, 0.0f, 1.0f);
}

void GoalProgress::OnStart() {
    if (!gManager) gManager = GetEngine().FindFirstObjectOfType<GManager>();
}

void GoalProgress::OnFrame(float) {
    const GManager* run = gManager.Get();
    const MoneyManager* money = MoneyManager::Instance();
    if (!run || !money) return;
    // The transfer drains currentMoney after the offer is taken, so without this return the fill
    // would run backwards.
    if (run->isFinished) {
        if (bar && bar->IsActiveSelf()) bar->SetActive(false);
        return;
    }
    if (fill) fill->fillAmount = Share(money->currentMoney, static_cast<float>(run->targetMoney));
}

}  // namespace game
