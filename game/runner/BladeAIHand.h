// The automatic blade's hand on a banknote (its child "Hand"): once shown, it swipes across
// the note as a small trigger tagged "Blade", which the note takes as a real cut, then hides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace game {

class BladeAIHand : public eng::Cloneable<BladeAIHand> {
public:
    float swipeTime = 0.2f;                       // seconds for one swipe across the note
    eng::Vec3 swipeFrom{-1.2f, 0.8f, 0.0f};       // offsets from the note's centre, world units
    eng::Vec3 swipeTo{1.2f, -0.8f, 0.0f};

    eng::Routine Swipe();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool swiping_ = false;
    bool interrupted_ = false;   // the note left mid-swipe: hide instead of swiping again later
};

}  // namespace game
