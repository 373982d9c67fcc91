// The one haptic dispatcher: keeps its object across scene loads, holds the device's haptic
// engine prepared while enabled, and plays single pulses for the whole game.
#pragma once

#include "engine/scene/Component.h"
#include "game/guidance/HapticType.h"

namespace game {

class HapticManager : public eng::Cloneable<HapticManager> {
public:
    // Plays one pulse of hapticType: no fallback to a plain vibration, no controller rumble,
    // no controller (id -1). Safe to call with no engine running (does nothing then).
    static void Haptic(HapticType hapticType);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
