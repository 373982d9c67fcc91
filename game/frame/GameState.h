// The game-state enumeration. Only Stop, Play, Fail and Succes are ever assigned.
#pragma once

#include <cstdint>

namespace game {

enum class GameState : int32_t {
    Stop = 0,
    Play = 1,
    Fail = 2,
    Succes = 3,
    Wait = 4,
    Final = 5,
};

}  // namespace game
