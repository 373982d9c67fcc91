// A text label: rich text laid out in its object's rectangle, drawn with the game's font in a
// colour with an optional outline (white bold text with a dark outline on coloured
// backgrounds). Text changes reuse the label's buffers: a counter that changes every frame
// allocates nothing once it has shown its longest text.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/render/Color.h"   // Required for: Color (header-only, shared with the renderer)
#include "engine/ui/TextLayout.h"

namespace eng {

class Label : public Cloneable<Label> {
public:
    Label() { text_.reserve(32); }

    TextStyle style;                       // font size (reference pixels, at least 36 in the game), alignment, wrap, rich text
    Color color = Color::White();
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;             // reference pixels; 0: no outline
    bool raycastTarget = false;            // labels let touches through unless asked

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text);
    // printf-style; the result is cut at 255 bytes. No allocation once the text fits the buffer.
    void SetTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A whole number with no separators, a counter's format ("1234", "-200"): rounds half away from zero.
    void SetNumber(double value);

    // Size the text wants, reference pixels: with wrapping, at most the rectangle's width
    // (or maxWidth when > 0); without, one line per line break.
    Vec2 PreferredSize(float maxWidth = 0.0f) const;
    // The layout for the current text, style and rectangle (laid out again only when they change).
    const TextLayout& Layout() const;
    // The same for a known box size (the draw pass has the placement at hand).
    const TextLayout& LayoutInBox(Vec2 boxSize) const;

private:
    std::string text_;
    mutable TextLayout layout_;
    // What the cached layout was built from.
    mutable uint64_t layoutTextVersion_ = 0;
    mutable TextStyle layoutStyle_{};
    mutable Vec2 layoutBox_{-1.0f};
    uint64_t textVersion_ = 1;
};

}  // namespace eng
