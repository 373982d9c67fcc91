// A label's text buffer and its cached layout.
#include "engine/ui/Label.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiRect.h"

namespace eng {

namespace {
// Decides whether a cached layout still fits. Only these five fields count, so a new style field
// that affects layout has to be compared here too.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.wrap == b.wrap && a.richText == b.richText &&
           a.lineSpacing == b.lineSpacing;
}
}  // namespace

void Label::SetText(std::string_view text) {
    // Setting the same text again leaves the version alone, so the cached layout survives.
    if (text == text_) return;
    text_.assign(text.data(), text.size());   // keeps the capacity it has
    ++textVersion_;
}

void Label::SetTextFormat(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the full text needs, so a result of 300 is cut to the 255
    // characters the buffer holds.
    SetText(std::string_view(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1));
}

void Label::SetNumber(double value) {
    if (!std::isfinite(value)) {
        SetText(std::isnan(value) ? "0" : (value > 0 ? "999999999999" : "-999999999999"));
        return;
    }
    const double rounded = std::round(value);   // half away from zero
    // Rounding -0.4 gives -0.0, which equals 0.0 and is replaced by it.
    SetTextFormat("%.0f", rounded == 0.0 ? 0.0 : rounded);   // no "-0"
}

Vec2 Label::PreferredSize(float maxWidth) const {
    const float width = maxWidth > 0.0f ? maxWidth : (style.wrap ? UiLayout::Of(Owner()).Size().x : 0.0f);
    return TextLayout::Measure(Font::Default(), text_, style, width);
}

const TextLayout& Label::Layout() const { return LayoutInBox(UiLayout::Of(Owner()).Size()); }

const TextLayout& Label::LayoutInBox(Vec2 box) const {
    // Style is compared with a saved copy, while text needs only its version number. The returned
    // reference is to the one cached layout, which a call with another box rebuilds.
    if (layoutTextVersion_ != textVersion_ || !SameStyle(layoutStyle_, style) || layoutBox_ != box) {
        layout_.Build(Font::Default(), text_, style, box);
        layoutTextVersion_ = textVersion_;
        layoutStyle_ = style;
        layoutBox_ = box;
    }
    return layout_;
}

}  // namespace eng
