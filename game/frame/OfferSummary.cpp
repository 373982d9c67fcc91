// OfferSummary: the texts follow the run's money while the offer is up (a hazard can still
// take some), written only when a number changes.
#include "game/frame/OfferSummary.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/ui/Label.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"

namespace game {

float OfferSummary::Banked(float run, float target) { return std::max(0.0f, std::min(run, target)); }

void OfferSummary::OnStart() {
    if (!gManager) gManager = GetEngine().FindFirstObjectOfType<GManager>();
    Refresh();
}

void OfferSummary::OnEnable() {
    shownRun_ = shownTarget_ = -1.0f;   // shown again: written afresh
    if (gManager) Refresh();
}

void OfferSummary::OnFrame(float) { Refresh(); }

void OfferSummary::Refresh() {
    const GManager* run = gManager.Get();
    const MoneyManager* money = MoneyManager::Instance();
    if (!run || !money) return;
    const float earned = std::round(money->currentMoney);
    const auto target = static_cast<float>(run->targetMoney);
    if (earned == shownRun_ && target == shownTarget_) return;
    shownRun_ = earned;
    shownTarget_ = target;
    const float banked = Banked(earned, target);
    if (amountText) amountText->SetTextFormat("+%.0f TO THE BANK", static_cast<double>(banked));
    if (goalText) goalText->SetTextFormat("GOAL %.0f", static_cast<double>(target));
    if (eng::Label* over = overText.Get()) {
        const float above = earned - banked;
        over->Owner().SetActive(above >= 1.0f);
        if (above >= 1.0f) over->SetTextFormat("THE %.0f ABOVE THE GOAL IS NOT BANKED", static_cast<double>(above));
    }
}

}  // namespace game
