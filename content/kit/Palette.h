// The game's palette, written once: the interface's greens, the dark of text and outlines,
// white panels, the grey of what cannot be bought, the greens of the money and the bank's gold.
#pragma once

#include "engine/render/Color.h"

namespace content::Palette {

constexpr eng::Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr eng::Color Dark = eng::Color::Hex(0x1F2937);        // text on white panels, and every outline
constexpr eng::Color Grey = eng::Color::Hex(0xB8BEC6);        // disabled or unaffordable buttons

constexpr eng::Color Green = eng::Color::Hex(0x34C759);       // primary buttons, the level pill
constexpr eng::Color GreenLight = eng::Color::Hex(0x4CD471);  // a primary button under a finger
constexpr eng::Color GreenDark = eng::Color::Hex(0x2A9E47);   // a primary button pressed
constexpr eng::Color GreenInk = eng::Color::Hex(0x1E7A35);    // green text on white: 5.4:1

constexpr eng::Color Gold = eng::Color::Hex(0xFFC83D);        // the bank: its counter ..
constexpr eng::Color GoldDark = eng::Color::Hex(0x9A6A00);    // .. its icon ..
constexpr eng::Color GoldInk = eng::Color::Hex(0x6E4A00);     // .. and its caption: 5:1 on the gold

constexpr eng::Color NotePaper = eng::Color::Hex(0x7BC67E);   // money: the paper ..
constexpr eng::Color NoteBorder = eng::Color::Hex(0x3E8E41);  // .. its darker border ..
constexpr eng::Color NoteOval = eng::Color::Hex(0xD8F0D9);    // .. and the light centre oval

}  // namespace content::Palette
