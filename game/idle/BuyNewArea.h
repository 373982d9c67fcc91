// An area pay zone: one stop in it pays the whole price at once if the bank holds it; the bar
// then fills in about a second, the area behind the zone is revealed and the zone closes for
// good (stored as the int "IsBought" + name). Short of money it says so for 1 s.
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

class BuyNewArea : public eng::Cloneable<BuyNewArea> {
public:
    float needMoneyCount = 100.0f;          // price
    eng::Ref<eng::UiImage> fillImage;       // "Canvas/Image"
    eng::Ref<eng::Label> priceText;         // "Canvas/PriceText"
    bool isOpenProcess = false;             // a request is filling the bar or showing the message
    int32_t isBought = 0;                   // 1 once bought
    eng::Ref<IdleCharacter> idleMoneyManager;   // the IdleCharacter of "Player"

    // One payment request (the character calls it at most once per stop).
    void UnlockNewArea();
    eng::Routine SetFill();
    eng::Routine SetFalse();

protected:
    void OnStart() override;

private:
    void Close();
    std::string key_;   // "IsBought" + name
};

}  // namespace game
