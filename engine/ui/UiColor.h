// The interface's named colours (the art direction's palette), in the engine's Color type.
#pragma once

#include "engine/render/Color.h"   // Required for: Color (header-only, shared with the renderer)

namespace eng::UiColors {

constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Primary = Color::Hex(0x34C759);    // primary buttons
constexpr Color Disabled = Color::Hex(0xB8BEC6);   // disabled or unaffordable buttons
constexpr Color DarkText = Color::Hex(0x1F2937);   // text on white panels, and text outlines

}  // namespace eng::UiColors
