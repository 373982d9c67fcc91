// The automatic blade's hand on a banknote (its child "Hand"): once shown, it swipes across
// the note as a small trigger tagged "Blade", which its own note takes as a real cut. It stays
// shown, so the pooled note is cut by it again at each later hand-out.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace game {

class BladeAIHand : public eng::Cloneable<BladeAIHand> {
public:
    float swipeTime = 0.2f;                       // seconds for one swipe across the note
    eng::Vec3 swipeFrom{-1.2f, 0.8f, 0.0f};       // offsets from the note's centre, world units
    eng::Vec3 swipeTo{1.2f, -0.8f, 0.0f};

    eng::Routine Swipe();

    // Whether a contact with blade (an object tagged "Blade") cuts target: the finger's blade
    // cuts whatever it touches, a hand only the note it sits on, never a neighbour or a hazard.
    static bool Cuts(const eng::SceneObject& blade, const eng::SceneObject& target);

protected:
    void OnEnable() override;

};

}  // namespace game
