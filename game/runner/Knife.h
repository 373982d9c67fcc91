// The knife model's spin: turns about its own vertical axis as the finger slides up or down.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class Knife : public eng::Cloneable<Knife> {
public:
    float RotationSpeed = 5.0f;   // degrees of turn per pixel of vertical finger movement

    // Called by the blade in each physics step while it cuts with the knife shown.
    void Rotate();
};

}  // namespace game
