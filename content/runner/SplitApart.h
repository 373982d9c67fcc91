// A cut note's half: sent away from its twin as the cut note comes out of its pool, so the two
// halves visibly fly apart (the cut's own push is only a nudge).
#pragma once

#include "engine/scene/Component.h"
#include "engine/routines/Routine.h"

namespace content {

class SplitApart : public eng::Cloneable<SplitApart> {
public:
    float speed = 2.0f;   // world units per second, outward along the half's own side
    float side = 1.0f;    // +1 for the right half, -1 for the left

    eng::Routine Push();

protected:
    void OnEnable() override;
};

}  // namespace content
