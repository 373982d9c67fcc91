// The payment the area zone and the speed-upgrade zone make on a stop, and the bar it fills:
// both pay the whole price at once or refuse, and fill their bar the same way.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
class UiImage;
}  // namespace eng

namespace game {

class IdleCharacter;

namespace ZonePayment {

// With the bank holding price: a success haptic and the purchase sound, the bank lowers by it,
// the payer throws notes at the zone, and true. Short of it: a failure haptic, the refused
// sound, the zone's "NotEnough" message shown, and false.
bool PayOrRefuse(const eng::Component& zone, float price, IdleCharacter* payer);

// One frame of the bar filling towards full in about a second.
void StepFill(eng::UiImage& fill, float& velocity, float dt);

}  // namespace ZonePayment
}  // namespace game
