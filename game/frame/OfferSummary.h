// What the offer tells before it is taken: the amount that goes to the bank ("+500") and the
// goal, and, when the run earned more than the goal, that the money above it is not banked
// (the transfer moves the goal and no more).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
}

namespace game {

class GManager;

class OfferSummary : public eng::Cloneable<OfferSummary> {
public:
    eng::Ref<GManager> gManager;      // the level's goal; found when the summary starts
    eng::Ref<eng::Label> amountText;  // "+500 TO THE BANK"
    eng::Ref<eng::Label> goalText;    // "GOAL 500"
    eng::Ref<eng::Label> overText;    // what stays out of the bank; hidden when nothing does

    // What the transfer moves for a run of run against target: the target, or the run when less.
    static float Banked(float run, float target);

    // Writes the labels for the balances now (only when they changed).
    void Refresh();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnFrame(float dt) override;

private:
    float shownRun_ = -1.0f;
    float shownTarget_ = -1.0f;
};

}  // namespace game
