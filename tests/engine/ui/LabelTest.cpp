// Text layout: wrapping, alignment, rich-text colour runs, tags that cannot be applied, and measuring.
#include <cmath>

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// Checks text from the font up to the label. Font supplies a quad and an advance for each
// codepoint, TextLayout::Build turns a string, a style and a box into positioned glyphs grouped
// into lines, and Label adds number formatting and wrapping to its rectangle. Visible and LineText
// turn laid-out glyphs back into strings, so the wrapping and tag tests can compare plain text.
// Expected widths are measured with the same font instead of being written down, which keeps them
// independent of its exact metrics.
const Font& TheFont() { return Font::Default(); }

// Codepoints above 127 become '#', which keeps one byte per glyph in the result. A real '#' in the
// text reads the same, so expected strings cannot tell the two apart.
std::string Visible(const TextLayout& layout) {
    std::string s;
    for (const LaidGlyph& g : layout.Glyphs()) s += static_cast<char>(g.codepoint < 128 ? g.codepoint : '#');
    return s;
}

// A line is a range in the layout's single glyph array. The index is not checked, so callers
// assert the number of lines first, and the plain cast suits ASCII text only.
std::string LineText(const TextLayout& layout, std::size_t line) {
    const LaidLine& l = layout.Lines()[line];
    std::string s;
    for (uint32_t i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i) s += static_cast<char>(layout.Glyphs()[i].codepoint);
    return s;
}

TEST(Font, EmbeddedFontLoadsWithBothAtlases) {
    const Font& font = TheFont();
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.SmallAtlas().width, 512);
    EXPECT_EQ(font.SmallAtlas().height, 512);
    GlyphQuad small, large;
    ASSERT_TRUE(font.Quad('A', 40.0f, small));
    ASSERT_TRUE(font.Quad('A', 120.0f, large));
    EXPECT_EQ(small.atlas, &font.SmallAtlas());
    EXPECT_EQ(large.atlas, &font.LargeAtlas());
    EXPECT_NEAR((large.max.y - large.min.y) / (small.max.y - small.min.y), 3.0f, 0.15f);
    EXPECT_GT(small.max.y, 20.0f);   // a capital stands well above the baseline
    // A space has no quad. The loop below still reads small as the quad of 'A', so it relies on
    // this failed call leaving the output untouched.
    EXPECT_FALSE(font.Quad(' ', 40.0f, small));
    // Red is the distance outside the glyph: none at its middle, the full reach past its box.
    for (const GlyphQuad& q : {small, large}) {
        const Image& atlas = *q.atlas;
        // Rounding, not truncating, turns the texture coordinates back into pixels, as the product
        // can fall just short of a whole number.
        const int x0 = static_cast<int>(std::lround(q.uvMin.x * atlas.width));
        const int x1 = static_cast<int>(std::lround(q.uvMax.x * atlas.width));
        const int y0 = static_cast<int>(std::lround(q.uvMin.y * atlas.height));
        const int top = static_cast<int>(std::lround(q.uvMax.y * atlas.height));
        int inside = 0;
        for (int y = y0; y < top; ++y)
            for (int x = x0; x < x1; ++x)
                if (atlas.GetPixel(x, y).a == 255) {
                    ++inside;
                    EXPECT_EQ(atlas.GetPixel(x, y).r, 0) << x << "," << y;
                }
        // Without this count the red check above would pass on an empty patch of the atlas, having
        // never run.
        EXPECT_GT(inside, 20);
        const int cx = (x0 + x1) / 2;
        // The samples climb from the middle of the box's top edge, where 'A' has its apex: two
        // pixels up the distance is still rising, and one pixel past the outline's reach it has
        // hit its ceiling of 255.
        EXPECT_EQ(atlas.GetPixel(cx, top + static_cast<int>(q.outlineReach) + 1).r, 255);
        EXPECT_GT(atlas.GetPixel(cx, top + 2).r, 0);
        EXPECT_LT(atlas.GetPixel(cx, top + 2).r, 255);
    }
    // Every glyph still fits both atlases with the room outlines take.
    EXPECT_TRUE(font.Quad(0x2713, 40.0f, small));
    EXPECT_TRUE(font.Quad(0x2713, 120.0f, large));
    EXPECT_GT(font.Advance('W', 40.0f), font.Advance('i', 40.0f));
    EXPECT_TRUE(font.HasGlyph(0x00D7));   // the multiplication sign
    EXPECT_FALSE(font.HasGlyph(0x4E00));
    // A codepoint the font lacks takes the width of '?', so text with missing glyphs still lays
    // out with room for them.
    EXPECT_FLOAT_EQ(font.Advance(0x4E00, 40.0f), font.Advance('?', 40.0f));
}

TEST(Font, BadFontDataLogsAndDrawsNothing) {
    LogCapture log;
    Font font;
    const uint8_t junk[16] = {1, 2, 3};
    EXPECT_FALSE(font.Load(junk, sizeof junk, "junk"));
    EXPECT_TRUE(log.Contains("Font 'junk'"));
    GlyphQuad q;
    EXPECT_FALSE(font.Quad('A', 40.0f, q));
    // A font that failed to load still answers calls, with no quads and zero advances, so text
    // code need not check it first.
    EXPECT_EQ(font.Advance('A', 40.0f), 0.0f);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksAWordLongerThanTheLine) {
    TextStyle style;
    style.fontSize = 40.0f;
    style.alignment = TextAlign::TopLeft;
    const float word = TextLayout::Measure(TheFont(), "AAAA", style).x;
    const float space = TheFont().Advance(' ', 40.0f);
    TextLayout layout;
    // The box holds two words and the space between them, with one pixel spare for rounding, so
    // the third word has to move down.
    layout.Build(TheFont(), "AAAA BBBB CCCC", style, {word * 2 + space + 1.0f, 400.0f});
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_EQ(LineText(layout, 0), "AAAA BBBB ");
    EXPECT_EQ(LineText(layout, 1), "CCCC");
    // The space at the break stays among the first line's glyphs but is left out of its width;
    // counted, it would shift centred and right-aligned lines.
    EXPECT_NEAR(layout.Lines()[0].width, TextLayout::Measure(TheFont(), "AAAA BBBB", style).x, 0.01f);
    EXPECT_FLOAT_EQ(layout.Glyphs()[layout.Lines()[1].firstGlyph].pen.x, 0.0f);
    EXPECT_LT(layout.Glyphs()[layout.Lines()[1].firstGlyph].pen.y, layout.Glyphs()[0].pen.y);

    layout.Build(TheFont(), "AAAAAAAAAAAA", style, {word + 1.0f, 400.0f});
    ASSERT_EQ(layout.Lines().size(), 3u);
    EXPECT_EQ(LineText(layout, 0), "AAAA");
    for (const LaidLine& line : layout.Lines()) EXPECT_LE(line.width, word + 1.0f);

    style.wrap = false;
    layout.Build(TheFont(), "AAAA BBBB CCCC\nDD", style, {word, 400.0f});
    EXPECT_EQ(layout.Lines().size(), 2u) << "without wrapping only line breaks start lines";
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAlign align;
        float xFactor;   // line's left edge = (box - width) * xFactor
        float yFactor;   // block's top = -(box - height) * yFactor
    };
    const Case cases[] = {{TextAlign::TopLeft, 0, 0},    {TextAlign::Top, 0.5f, 0},      {TextAlign::TopRight, 1, 0},
                          {TextAlign::Left, 0, 0.5f},    {TextAlign::Center, 0.5f, 0.5f}, {TextAlign::Right, 1, 0.5f},
                          {TextAlign::BottomLeft, 0, 1}, {TextAlign::Bottom, 0.5f, 1},   {TextAlign::BottomRight, 1, 1}};
    const Vec2 box(600, 300);
    for (const Case& c : cases) {
        TextStyle style;
        style.fontSize = 48.0f;
        style.alignment = c.align;
        TextLayout layout;
        layout.Build(TheFont(), "Hi", style, box);
        const float width = layout.Lines()[0].width, height = layout.ContentSize().y;
        EXPECT_NEAR(layout.Glyphs()[0].pen.x, (box.x - width) * c.xFactor, 0.01f) << static_cast<int>(c.align);
        EXPECT_NEAR(layout.Glyphs()[0].pen.y, -(box.y - height) * c.yFactor - TheFont().Ascent(48.0f), 0.01f)
            << static_cast<int>(c.align);
    }
}

TEST(TextLayout, ColourRunsAndBoldFollowTheTags) {
    TextStyle style;
    TextLayout layout;
    layout.Build(TheFont(), "a<color=#FF0000>b<color=#00ff0080>c</color>d</color><b>e</b>f", style, {1000, 100});
    ASSERT_EQ(Visible(layout), "abcdef");
    const auto& g = layout.Glyphs();
    EXPECT_FALSE(g[0].hasTagColor);
    EXPECT_TRUE(g[1].hasTagColor);
    EXPECT_EQ(g[1].tagColor, Color(1, 0, 0, 1));
    // Eight hex digits carry alpha last, in either letter case: 80 is 128. With six digits alpha
    // is full, as for the outer red.
    EXPECT_EQ(g[2].tagColor.ToRgba8(), (Rgba8{0, 255, 0, 128}));
    EXPECT_EQ(g[3].tagColor, Color(1, 0, 0, 1)) << "closing the inner colour returns to the outer one";
    EXPECT_FALSE(g[4].hasTagColor);
    EXPECT_TRUE(g[4].bold);
    EXPECT_FALSE(g[5].bold);
    EXPECT_GT(g[4].advance, TheFont().Advance('e', style.fontSize));
}

TEST(TextLayout, TagsThatCannotBeAppliedShowAsText) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Unknown tags, bad or named colours, closers with nothing open and unfinished tags all stay
    // in the text. A valid tag that is never closed is still applied and hidden, and in "<<b>x"
    // only the first bracket is literal, because the tag after it is complete.
    const Case cases[] = {
        {"<i>x</i>", "<i>x</i>"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=red>x", "<color=red>x"},
        {"</color>x", "</color>x"},
        {"</b>x", "</b>x"},
        {"x<b", "x<b"},
        {"<<b>x", "<x"},
        {"<>", "<>"},
        {"<color=#FF0000>open to the end", "open to the end"},
        {"a < b > c", "a < b > c"},
        {"\xff\xfe!", "##!"},   // malformed UTF-8 shows as the missing-glyph sign
    };
    for (const Case& c : cases) {
        TextStyle style;
        TextLayout layout;
        layout.Build(TheFont(), c.text, style, {4000, 100});
        EXPECT_EQ(Visible(layout), c.shown) << c.text;
    }
    TextStyle plain;
    plain.richText = false;
    TextLayout layout;
    layout.Build(TheFont(), "<b>x</b>", plain, {4000, 100});
    EXPECT_EQ(Visible(layout), "<b>x</b>");
}

TEST(Label, PreferredSizeAndNumbers) {
    UiWorld ui;
    SceneObject& o = ui.AddRect("Money", {0.5f, 0.5f}, {0, 0}, {300, 100});
    Label& label = o.AddComponent<Label>();
    label.style.fontSize = 64.0f;
    // Halves round away from zero: 1234.5 gives 1235, where rounding to even would give 1234, and
    // -199.5 gives -200, where rounding halves up would give -199. A small negative must also lose
    // its sign and not show as "-0".
    label.SetNumber(1234.5);
    EXPECT_EQ(label.Text(), "1235");
    label.SetNumber(-199.5);
    EXPECT_EQ(label.Text(), "-200");
    label.SetNumber(-0.2);
    EXPECT_EQ(label.Text(), "0");
    label.SetTextFormat("LVL %d", 3);
    EXPECT_EQ(label.Text(), "LVL 3");

    label.SetText("Tap to start the level");
    const Vec2 oneLine = label.PreferredSize(10000.0f);
    EXPECT_NEAR(oneLine.y, TheFont().LineHeight(64.0f), 0.01f);
    const Vec2 wrapped = label.PreferredSize();   // the rectangle's 300 px width
    EXPECT_LE(wrapped.x, 300.0f);
    // More than 2.5 times the single line's height means the text took at least three lines.
    EXPECT_GT(wrapped.y, oneLine.y * 2.5f);
    EXPECT_EQ(label.Layout().ContentSize(), wrapped) << "the drawn layout wraps as the measure said";
}

}  // namespace
}  // namespace eng::test
