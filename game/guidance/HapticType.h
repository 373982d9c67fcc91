// The ten haptic kinds the game plays: the haptics library's own list, which the engine's
// haptics interface carries unchanged.
#pragma once

#include "engine/core/Haptics.h"

namespace game {

using HapticType = eng::HapticKind;

}  // namespace game
