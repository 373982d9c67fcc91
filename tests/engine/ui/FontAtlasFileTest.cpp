// The font's atlases as the build bakes them for the web page: they read back to the same
// pixels and glyph boxes, and bytes of another font or damaged ones are refused untouched.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/EmbeddedFont.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"

namespace eng {
namespace {

// Loads the embedded font, saves its atlases to bytes and feeds those bytes to ReadAtlases, once
// intact and then with one thing wrong at a time. Saved holds what a read needs: the bytes, the
// fingerprint of the font data they belong to, and the font itself to compare pixels and glyph
// boxes against. ReadAtlases also takes the expected number of glyphs, which the tests take from
// the bytes themselves through GlyphCount.
struct Saved {
    Font font;
    std::vector<uint8_t> bytes;
    uint64_t fingerprint = 0;
    Saved() {
        EXPECT_TRUE(font.Load(embedded::DejaVuSansBoldData, embedded::DejaVuSansBoldSize, "DejaVu Sans Bold"));
        bytes = font.SavedAtlases();
        fingerprint = FontFingerprint(embedded::DejaVuSansBoldData, embedded::DejaVuSansBoldSize);
    }
};
// Reads a 16-bit count, low byte first: bytes 0x2C and 0x01 give 300. The data must be at least 18
// bytes long.
std::size_t GlyphCount(const std::vector<uint8_t>& bytes) { return bytes[16] | (bytes[17] << 8); }

TEST(FontAtlasFile, SavedAtlasesReadBackToTheSamePixelsAndGlyphsAndPackSmall) {
    Saved s;
    ASSERT_FALSE(s.bytes.empty());
    Atlas small, large;
    ASSERT_TRUE(ReadAtlases(s.bytes.data(), s.bytes.size(), s.fingerprint, GlyphCount(s.bytes), small, large));
    EXPECT_EQ(small.image.pixels, s.font.SmallAtlas().Painted().pixels);
    EXPECT_EQ(large.image.pixels, s.font.LargeAtlas().Painted().pixels);
    // A glyph drawn from the font has its box among the read atlas's glyphs.
    for (uint32_t cp : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{'$'}})
        for (float px : {30.0f, 120.0f}) {
            GlyphQuad q;
            ASSERT_TRUE(s.font.Quad(cp, px, q));
            // Follows the font's own choice of atlas by size; searching the other one would
            // compare against boxes from a different image.
            const auto& glyphs = px >= fontatlas::LargeAtlasFrom ? large.glyphs : small.glyphs;
            bool found = false;
            for (const AtlasGlyph& g : glyphs)
                found = found || (g.uvMin.x == q.uvMin.x && g.uvMin.y == q.uvMin.y && g.uvMax.x == q.uvMax.x &&
                                  g.uvMax.y == q.uvMax.y && !g.blank);
            EXPECT_TRUE(found) << "codepoint " << cp << " at " << px << " px";
        }
    const std::size_t pixelBytes = s.font.SmallAtlas().pixels.size() / 2 + s.font.LargeAtlas().pixels.size() / 2;
    EXPECT_LT(s.bytes.size(), pixelBytes / 3) << "the two channels pack to under a third";
}

TEST(FontAtlasFile, BytesOfAnotherFontOrDamagedOnesAreRefusedAndLeaveTheAtlasesAlone) {
    Saved s;
    const std::size_t glyphs = GlyphCount(s.bytes);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint64_t fingerprint;
        std::size_t glyphs;
    };
    std::vector<uint8_t> cut(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(s.bytes.size() / 2));
    std::vector<uint8_t> longer = s.bytes;
    longer.push_back(0);
    std::vector<uint8_t> badMagic = s.bytes;
    badMagic[0] ^= 1;
    std::vector<uint8_t> badRun = s.bytes;
    badRun[badRun.size() - 2] = 255;   // a run past the end of the large atlas's coverage
    // Each case changes just one of the bytes, the fingerprint or the glyph count and keeps the
    // rest valid, so a refusal can be traced to that change.
    const Case cases[] = {
        {"another font", s.bytes, s.fingerprint + 1, glyphs},
        {"another glyph count", s.bytes, s.fingerprint, glyphs + 1},
        {"cut in half", cut, s.fingerprint, glyphs},
        {"a byte past the end", longer, s.fingerprint, glyphs},
        {"not atlases", badMagic, s.fingerprint, glyphs},
        {"a run past the atlas", badRun, s.fingerprint, glyphs},
        {"empty", {}, s.fingerprint, glyphs},
    };
    for (const Case& c : cases) {
        Atlas small, large;
        // The 7 is a marker. Some of the cases go wrong only late in the bytes, so a reader that
        // filled its outputs while decoding would already have overwritten it by the time it
        // returned false.
        small.size.width = 7;
        EXPECT_FALSE(ReadAtlases(c.bytes.data(), c.bytes.size(), c.fingerprint, c.glyphs, small, large)) << c.what;
        EXPECT_EQ(small.size.width, 7) << c.what;
        EXPECT_TRUE(small.image.IsEmpty() && large.glyphs.empty()) << c.what;
    }
}

}  // namespace
}  // namespace eng
