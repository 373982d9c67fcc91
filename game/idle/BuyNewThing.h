// A part-payment zone: while the character stands still in it, the bank pays one twentieth of
// the whole-number cost every 0.1 s; the paid part is kept across launches, and a full zone
// hides its sign and reveals its "NewArea".
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
class UiImage;
}  // namespace eng

namespace game {

class JoystickControl;

class BuyNewThing : public eng::Cloneable<BuyNewThing> {
public:
    float cost = 20.0f;           // price; below 20 an instalment is 0 and the zone never fills
    float openPart = 0.0f;        // paid so far, 0..cost
    eng::Ref<eng::UiImage> image; // "Canvas/Image", the fill
    eng::Ref<eng::Label> text;    // the price label: what is left to pay
    float time = 0.0f;            // game clock of the last instalment, seconds

    // Stores openPart as the float "IsBought" + the zone's name.
    void SaveSystem();

    void OnCloned(const eng::CloneMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerStay(const eng::TriggerContact& contact) override;
    void OnTriggerLeave(const eng::TriggerContact& contact) override;

private:
    void Pay(float amount);
    void ShowProgress();
    std::string key_;                     // "IsBought" + name, composed once
    eng::Ref<JoystickControl> control_;   // the scene's joystick control, found at first contact
};

}  // namespace game
