// A speed-upgrade zone: one stop in it pays the current price at once if the bank holds it;
// the bar fills, the level rises by one and the price by half (truncated), both kept across
// launches, and a zone tagged "UpgradeSpeed" makes the character walk 1 unit/s faster per level.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace eng {
class Label;
class UiImage;
}  // namespace eng

namespace game {

class IdleCharacter;
class JoystickControl;

class UpgradeArea : public eng::Cloneable<UpgradeArea> {
public:
    float needMoneyCount = 100.0f;          // current price (the scene's value is the first)
    eng::Ref<eng::UiImage> fillImage;       // "Canvas/Image"
    eng::Ref<eng::Label> priceText;         // "Canvas/PriceText"
    bool isOpenProcess = false;
    int32_t level = 1;
    eng::Ref<JoystickControl> jControl;     // on "Player"
    eng::Ref<IdleCharacter> idleMoneyManager;   // on "Player"

    // One payment request (the character calls it at most once per stop).
    void SetMoneyToUpgradeArea();
    eng::Routine SetFill();
    eng::Routine SetFalse();

protected:
    void OnStart() override;

private:
    std::string priceKey_;   // "NeedMoneyCount" + name
    std::string levelKey_;   // "Level" + name
};

}  // namespace game
