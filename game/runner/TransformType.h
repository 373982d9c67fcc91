// The kinds of transform door; a door shows the models whose names contain its kind's name.
#pragma once

#include <cstdint>

namespace game {

enum class TransformType : int32_t { Clover = 0, Heart = 1, Hat = 2 };

// "Clover", "Heart" or "Hat"; an unknown value gives "".
constexpr const char* TransformTypeName(TransformType type) {
    switch (type) {
        case TransformType::Clover: return "Clover";
        case TransformType::Heart: return "Heart";
        case TransformType::Hat: return "Hat";
    }
    return "";
}

}  // namespace game
