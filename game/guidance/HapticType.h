// The ten haptic kinds the game plays; the values are the haptics library's own, passed through unchanged.
#pragma once

#include <cstdint>

namespace game {

enum class HapticType : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

}  // namespace game
