// Text layout: turns a label's text (UTF-8, with the rich-text tags <color=#RRGGBB>,
// <color=#RRGGBBAA>, </color>, <b> and </b>) into positioned glyphs and lines inside a box,
// wrapping at spaces (and inside a word longer than a line) and aligning each line. A tag that
// cannot be applied (unknown, malformed, or a closing tag with nothing open) is shown as plain
// text. Buffers are kept between layouts, so relaying out a label of the same length allocates nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace eng {

class Font;

enum class TextAlign : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct TextStyle {
    float fontSize = 40.0f;        // reference pixels (the em height)
    TextAlign alignment = TextAlign::Center;
    bool wrap = true;              // break lines to fit the box width
    bool richText = true;          // read tags; off shows them as written
    float lineSpacing = 1.0f;      // times the font's line height
};

struct LaidGlyph {
    uint32_t codepoint = 0;
    Vec2 pen{0.0f};            // pen position on the baseline, reference pixels from the box's top-left corner (y up, so negative)
    float advance = 0.0f;
    Color tagColor;            // the <color> in force, when hasTagColor
    bool hasTagColor = false;
    bool bold = false;         // inside <b>: drawn with a little extra weight
};

struct LaidLine {
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0;
    float width = 0.0f;        // reference pixels
};

class TextLayout {
public:
    TextLayout();
    // Lays text out in a box of boxSize reference pixels (width <= 0: no wrapping width).
    void Build(const Font& font, std::string_view text, const TextStyle& style, Vec2 boxSize);
    const std::vector<LaidGlyph>& Glyphs() const { return glyphs_; }
    const std::vector<LaidLine>& Lines() const { return lines_; }
    // The laid-out text's width (widest line) and height (line count x line height), reference pixels.
    Vec2 ContentSize() const { return contentSize_; }

    // Size the text wants with the given width limit (<= 0: one line per line break); reference pixels.
    static Vec2 Measure(const Font& font, std::string_view text, const TextStyle& style, float maxWidth = 0.0f);

private:
    std::vector<LaidGlyph> glyphs_;
    std::vector<LaidLine> lines_;
    Vec2 contentSize_{0.0f};
};

// Extra advance of a glyph inside <b>, as a fraction of the font size.
constexpr float BoldExtraAdvance = 0.04f;

}  // namespace eng
