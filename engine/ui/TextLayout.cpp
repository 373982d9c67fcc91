// Text layout: rich-text tags, greedy word wrap and alignment into positioned glyphs.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <array>

#include "engine/ui/Font.h"

namespace eng {

namespace {

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes give U+FFFD one byte at a time.
uint32_t NextCodepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i);
    int length = 1;
    uint32_t cp = b0;
    // The lead byte sets the length: 0xF0 to 0xF7 start four bytes, 0xE0 to 0xEF three, 0xC2 to
    // 0xDF two. Stray continuation bytes, 0xC0, 0xC1 and 0xF8 upwards get length 0, which means
    // malformed; ASCII keeps the initial length of 1.
    if (b0 >= 0xF0 && b0 < 0xF8) length = 4, cp = b0 & 0x07;
    else if (b0 >= 0xE0) length = b0 < 0xF0 ? 3 : 0, cp = b0 & 0x0F;
    else if (b0 >= 0xC2) length = 2, cp = b0 & 0x1F;
    else if (b0 >= 0x80) length = 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const uint8_t b = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh by the
        // next call: 0xE2 followed by 'A' gives U+FFFD, then 'A'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" (optionally in quotes) into colour; false when malformed.
bool ParseHexColor(std::string_view value, Color& out) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give three passes and nine give four, so alpha keeps its preset 1 when only
    // six digits are written. "#FF8000" gives 255/255, 128/255 and 0.
    for (std::size_t c = 0; c * 2 + 1 < value.size(); ++c) {
        const int hi = HexDigit(value[1 + c * 2]), lo = HexDigit(value[2 + c * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so a malformed value leaves the caller's colour as
    // it was.
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Folds ASCII letters only, which is enough for the tag names it is compared with.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

constexpr std::size_t MaxColorDepth = 8;

// The tags in force while reading the text.
struct RichState {
    // A stack: only the first colorDepth entries are in force, and the last of them colours the
    // text. An opening tag beyond MaxColorDepth is refused and so appears as text.
    std::array<Color, MaxColorDepth> colors{};
    std::size_t colorDepth = 0;
    // A count, not a flag, so nested bold tags stay in force until the outermost one closes.
    int bold = 0;

    // Applies the tag text[start..end] (the brackets included); false when it cannot be applied.
    bool Apply(std::string_view tag) {
        // Needs at least the two brackets; Build passes a slice that starts at '<' and ends at
        // '>'.
        const std::string_view body = tag.substr(1, tag.size() - 2);
        if (EqualsIgnoreCase(body, "b")) {
            ++bold;
            return true;
        }
        if (EqualsIgnoreCase(body, "/b")) {
            if (bold == 0) return false;
            --bold;
            return true;
        }
        if (EqualsIgnoreCase(body, "/color")) {
            if (colorDepth == 0) return false;
            --colorDepth;
            return true;
        }
        if (body.size() > 6 && EqualsIgnoreCase(body.substr(0, 6), "color=")) {
            Color c;
            if (colorDepth == MaxColorDepth || !ParseHexColor(body.substr(6), c)) return false;
            colors[colorDepth++] = c;
            return true;
        }
        return false;
    }
};

}  // namespace

TextLayout::TextLayout() {
    glyphs_.reserve(64);
    lines_.reserve(4);
}

// Works in two passes. The first reads the text and places glyphs with x measured from their own
// line's start and y at 0; the second measures the finished lines and shifts them into the box.
// The box height only affects vertical alignment: text that is too tall is not cut.
void TextLayout::Build(const Font& font, std::string_view text, const TextStyle& style, Vec2 boxSize) {
    glyphs_.clear();
    lines_.clear();
    contentSize_ = Vec2(0.0f);
    const float size = style.fontSize;
    // Zero stands for no wrapping, the same as a box without width.
    const float maxWidth = style.wrap ? boxSize.x : 0.0f;
    const float boldExtra = BoldExtraAdvance * size;

    RichState rich;
    // There is at least one line from here on, so lines_.back() is valid even for empty text.
    lines_.push_back({0, 0, 0.0f});
    float penX = 0.0f;
    int lastSpace = -1;        // index in glyphs_ of the last space on the current line
    uint32_t previous = 0;     // for kerning; 0 at a line start

    // Closes the current line at glyph index first and opens the next one there. The pen is left
    // to the caller, because a word carried down needs a different position from a fresh start.
    const auto startLine = [&](uint32_t first) {
        LaidLine& line = lines_.back();
        line.glyphCount = first - line.firstGlyph;
        lines_.push_back({first, 0, 0.0f});
        lastSpace = -1;
        previous = 0;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            // A tag must close within 32 characters and before another '<', so in "a < b <b>" the
            // first '<' stays text. Apply comes last in the condition because it changes the
            // state, and must run only for a well-delimited tag.
            const std::size_t close = text.find('>', i + 1);
            const std::size_t nextOpen = text.find('<', i + 1);
            if (close != std::string_view::npos && close - i <= 32 && (nextOpen == std::string_view::npos || nextOpen > close) &&
                rich.Apply(text.substr(i, close - i + 1))) {
                i = close + 1;
                continue;
            }
            // Not a tag we can apply: the '<' and what follows are shown as written.
        }
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            startLine(static_cast<uint32_t>(glyphs_.size()));
            penX = 0.0f;
            continue;
        }
        if (cp == '\t') cp = ' ';
        // Dropping '\r' makes a CRLF pair count as one line break. Other control characters vanish
        // without affecting the pen or kerning.
        if (cp < 32 || cp == '\r') continue;

        float advance = font.Advance(cp, size) + (rich.bold > 0 ? boldExtra : 0.0f);
        const float kern = previous ? font.Kerning(previous, cp, size) : 0.0f;
        const bool isSpace = cp == ' ';
        // Spaces never cause a wrap, so they may hang past the edge. The 0.01 absorbs rounding
        // when text fits exactly. The glyph count test lets a glyph wider than the box stand alone
        // on its line instead of opening empty lines before it.
        if (maxWidth > 0.0f && !isSpace && penX + kern + advance > maxWidth + 0.01f &&
            glyphs_.size() > lines_.back().firstGlyph) {
            if (lastSpace >= 0) {
                // Move the word after the last space down to a new line.
                const uint32_t first = static_cast<uint32_t>(lastSpace + 1);
                // With a width of 100, advances of 20 and no kerning, "ab cdef" overflows at 'e'.
                // The word starts at index 3 with x 60, so 'c' and 'd' move to 0 and 20, and the
                // pen goes from 100 to 40. If the space was the last glyph, nothing moves and the
                // shift is the pen itself, which returns to 0.
                const float shift = first < glyphs_.size() ? glyphs_[first].pen.x : penX;
                startLine(first);
                for (std::size_t g = first; g < glyphs_.size(); ++g) glyphs_[g].pen.x -= shift;
                penX -= shift;
                // startLine cleared this; the carried letters still need kerning against the glyph
                // about to be placed.
                previous = glyphs_.empty() || first >= glyphs_.size() ? 0 : glyphs_.back().codepoint;
            } else {
                // One word longer than the line: break inside it.
                startLine(static_cast<uint32_t>(glyphs_.size()));
                penX = 0.0f;
            }
        }
        // Looked up again because a wrap may have changed the previous glyph; a glyph that opens a
        // line gets no kerning.
        const float kernNow = previous ? font.Kerning(previous, cp, size) : 0.0f;
        penX += kernNow;
        LaidGlyph glyph;
        glyph.codepoint = cp;
        glyph.pen = Vec2(penX, 0.0f);
        glyph.advance = advance;
        glyph.bold = rich.bold > 0;
        glyph.hasTagColor = rich.colorDepth > 0;
        if (glyph.hasTagColor) glyph.tagColor = rich.colors[rich.colorDepth - 1];
        if (isSpace) lastSpace = static_cast<int>(glyphs_.size());
        glyphs_.push_back(glyph);
        penX += advance;
        previous = cp;
    }
    // startLine only counts the lines it closes, so the last one is closed here, before the widths
    // are measured.
    lines_.back().glyphCount = static_cast<uint32_t>(glyphs_.size()) - lines_.back().firstGlyph;

    // Widths (trailing spaces do not count), then alignment.
    const float lineHeight = font.LineHeight(size);
    // Line spacing stretches the distance between baselines but not the first line's own height: a
    // line height of 48 with spacing 1.5 and three lines gives 48 + 2 * 72 = 192.
    const float step = lineHeight * style.lineSpacing;
    const std::size_t lineCount = lines_.size();
    float widest = 0.0f;
    for (LaidLine& line : lines_) {
        line.width = 0.0f;
        for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
            if (glyphs_[g].codepoint != ' ') line.width = std::max(line.width, glyphs_[g].pen.x + glyphs_[g].advance);
        widest = std::max(widest, line.width);
    }
    // Only text with no glyphs and no line break has zero height; a lone line break still counts
    // as two lines.
    const bool empty = glyphs_.empty() && lineCount == 1;
    const float height = empty ? 0.0f : lineHeight + step * static_cast<float>(lineCount - 1);
    contentSize_ = Vec2(widest, height);

    // Relies on TextAlign being declared in rows of three, left to right and top to bottom:
    // BottomRight is 8, so 8 % 3 and 8 / 3 are both 2 and both factors become 1.
    const int align = static_cast<int>(style.alignment);
    const float hFactor = static_cast<float>(align % 3) * 0.5f;   // left, centre, right
    const float vFactor = static_cast<float>(align / 3) * 0.5f;   // top, middle, bottom
    // Measured from the box's top edge with y up: 80 of text in a box of 200, centred vertically,
    // starts at -60. Text taller than the box gives a positive value and spills over the top,
    // unless aligned to it.
    const float top = -(boxSize.y - height) * vFactor;
    const float ascent = font.Ascent(size);
    for (std::size_t l = 0; l < lineCount; ++l) {
        const LaidLine& line = lines_[l];
        const float x = (boxSize.x - line.width) * hFactor;
        const float baseline = top - ascent - step * static_cast<float>(l);
        for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            glyphs_[g].pen.x += x;
            glyphs_[g].pen.y = baseline;
        }
    }
}

Vec2 TextLayout::Measure(const Font& font, std::string_view text, const TextStyle& style, float maxWidth) {
    static TextLayout scratch;   // kept, so measuring allocates nothing once warm
    TextStyle measured = style;
    // The content size does not depend on alignment, so the simplest one is used and the
    // zero-height box does no harm.
    measured.alignment = TextAlign::TopLeft;
    measured.wrap = style.wrap && maxWidth > 0.0f;
    scratch.Build(font, text, measured, Vec2(maxWidth, 0.0f));
    return scratch.ContentSize();
}

}  // namespace eng
