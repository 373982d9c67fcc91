// The font behind labels: metrics from the TrueType data and two glyph atlases baked at load.
#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/EmbeddedFont.h"
#include "engine/ui/FontAtlas.h"

#define STBTT_STATIC   // keep the library's symbols inside this file
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#if defined(PF_BAKED_FONT_ATLASES)
// The build's atlases of the game's font (engine/ui/CMakeLists.txt).
namespace eng::embedded {
extern const uint8_t FontAtlasesData[];
extern const std::size_t FontAtlasesSize;
}  // namespace eng::embedded
#endif

namespace eng {

namespace {

#if defined(PF_BAKED_FONT_ATLASES)
const uint8_t* const BakedAtlasesBytes = embedded::FontAtlasesData;
const std::size_t BakedAtlasesSize = embedded::FontAtlasesSize;
#else
// With no baked atlases the pointer is null, so BakedFont gives 0 and Load bakes both atlases
// itself.
const uint8_t* const BakedAtlasesBytes = nullptr;
const std::size_t BakedAtlasesSize = 0;
#endif

// The font the baked atlases were made from (0 without any): their header's fingerprint.
uint64_t BakedFont() {
    uint64_t font = 0;
    // The fingerprint follows the 4-byte magic and the 4-byte version that SaveAtlases writes, so
    // anything shorter than 16 bytes counts as having no atlases. memcpy avoids an unaligned
    // 64-bit read.
    if (BakedAtlasesBytes && BakedAtlasesSize >= 16) std::memcpy(&font, BakedAtlasesBytes + 8, sizeof font);
    return font;
}

// Printable ASCII and the few signs the game's texts use.
constexpr uint32_t ExtraCodepoints[] = {0x00B0, 0x00D7, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2713};

}  // namespace

// Everything one loaded font owns. A fresh one has empty vectors and zero metrics, so the methods
// that index by slot test loaded first. A slot is one position shared by codepoints, glyphIndex,
// advance and the glyphs of both atlases, so these must stay in step.
struct Font::Impl {
    // stb_truetype keeps a pointer to the font's bytes in here, and Kerning still reads them long
    // after Load.
    stbtt_fontinfo info{};
    bool loaded = false;
    float unitsToEm = 0.0f;           // font units -> pixels at size 1
    int ascent = 0, descent = 0, lineGap = 0;
    std::vector<uint32_t> codepoints;
    std::vector<int> glyphIndex;      // parallel to codepoints
    std::vector<int> advance;         // font units
    // Once Load has filled it, -1 marks the codes without a glyph, such as control codes and 127.
    std::array<int16_t, 128> asciiSlot{};
    Atlas small, large;

    int Slot(uint32_t cp) const {
        if (cp < 128) return asciiSlot[cp];
        // Load puts codes 32 to 126 in slots 0 to 94 or refuses the font, so the signs beyond
        // ASCII start at slot 95.
        for (std::size_t i = 95; i < codepoints.size(); ++i)
            if (codepoints[i] == cp) return static_cast<int>(i);
        return -1;
    }
    uint64_t fingerprint = 0;         // of the font's bytes, which saved atlases name
    bool Bake(Atlas& atlas, AtlasSize size);
};


// Packs the glyphs in rows, spreads the outline distance from their rims, then writes both into
// the image upside down. It needs info, unitsToEm, codepoints and glyphIndex filled. False means a
// glyph found no room: that one and all after it stay blank, while the earlier ones can still be
// drawn.
bool Font::Impl::Bake(Atlas& atlas, AtlasSize size) {
    atlas.size = size;
    atlas.glyphs.assign(codepoints.size(), AtlasGlyph{});
    std::vector<uint8_t> coverage(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
    const float scale = unitsToEm * size.bakeSize;
    int penX = Padding, penY = Padding, rowHeight = 0;
    bool fits = true;
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        AtlasGlyph& g = atlas.glyphs[i];
        stbtt_GetGlyphBitmapBox(&info, glyphIndex[i], scale, scale, &g.x0, &g.y0, &g.x1, &g.y1);
        const int w = g.x1 - g.x0, h = g.y1 - g.y0;
        // An empty box, as a space has, takes no room in the atlas and stays blank.
        if (w <= 0 || h <= 0) continue;
        // Padding is 18, so the reaches of two neighbours (8 each) never meet and 2 pixels remain
        // between them. A box 30 wide at penX 470 would need 518 of 512 columns, so it opens a new
        // row.
        if (penX + w + Padding > size.width) {
            penX = Padding;
            penY += rowHeight + Padding;
            rowHeight = 0;
        }
        if (penY + h + Padding > size.height) {
            fits = false;
            break;
        }
        // The stride is the atlas width, so stb_truetype draws straight into the glyph's place in
        // the shared coverage.
        stbtt_MakeGlyphBitmap(&info, &coverage[static_cast<std::size_t>(penY) * size.width + penX], w, h, size.width,
                              scale, scale, glyphIndex[i]);
        g.blank = false;
        const float W = static_cast<float>(size.width), H = static_cast<float>(size.height);
        // The image stores the bottom row first, so the coverage rows flip.
        g.uvMin = Vec2(static_cast<float>(penX) / W, (H - static_cast<float>(penY + h)) / H);
        // In an atlas 512 high, a box 30 high at penY 18 gets v from 464/512 to 494/512, its top
        // edge having the larger v.
        g.uvMax = Vec2(static_cast<float>(penX + w) / W, (H - static_cast<float>(penY)) / H);
        penX += w + Padding;
        rowHeight = std::max(rowHeight, h);
    }
    // Red holds how far each pixel lies outside the glyph (0 inside, 255 at OutlineReach or more),
    // so one sample gives both the fill (alpha) and an outline of any width up to the reach.
    std::vector<float> distance(coverage.size(), static_cast<float>(OutlineReach));
    // Pixels outside the image read as uncovered, so the rim test below needs no bounds checks of
    // its own.
    const auto cov = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= size.width || y >= size.height) return 0;
        return coverage[static_cast<std::size_t>(y) * size.width + x];
    };
    // The distance from a pixel to each neighbour within the reach, looked up rather than taken
    // as a root per pair: the rim's pixels times the reach's square are most of a bake's work.
    constexpr int Side = 2 * OutlineReach + 1;
    // A 17 x 17 table indexed by offset plus 8 on each axis; the pixel itself (offset 0, 0) is
    // entry 144.
    std::array<float, Side * Side> reach{};
    for (int dy = -OutlineReach; dy <= OutlineReach; ++dy)
        for (int dx = -OutlineReach; dx <= OutlineReach; ++dx)
            reach[static_cast<std::size_t>((dy + OutlineReach) * Side + dx + OutlineReach)] =
                std::sqrt(static_cast<float>(dx * dx + dy * dy));
    for (const AtlasGlyph& g : atlas.glyphs) {
        if (g.blank) continue;
        // The glyph's box in the atlas (rows top down) and the reach around it.
        const int bx0 = static_cast<int>(std::lround(g.uvMin.x * size.width));
        const int bx1 = static_cast<int>(std::lround(g.uvMax.x * size.width));
        // Undoes the flip made while packing: a v of 494/512 gives row 18 again. Rounding matters
        // because the float product may land just below the whole number.
        const int by0 = size.height - static_cast<int>(std::lround(g.uvMax.y * size.height));
        const int by1 = size.height - static_cast<int>(std::lround(g.uvMin.y * size.height));
        const int ex0 = std::max(bx0 - OutlineReach, 0), ex1 = std::min(bx1 + OutlineReach, size.width);
        const int ey0 = std::max(by0 - OutlineReach, 0), ey1 = std::min(by1 + OutlineReach, size.height);
        for (int y = by0; y < by1; ++y)
            for (int x = bx0; x < bx1; ++x) {
                const int c = cov(x, y);
                if (c == 0) continue;
                // A pixel's edge lies (coverage - 1/2) past its centre; only pixels at the rim spread it.
                const float inset = static_cast<float>(c) / 255.0f - 0.5f;
                float& own = distance[static_cast<std::size_t>(y) * size.width + x];
                // A partly covered pixel is itself slightly outside: coverage 64 gives an inset of
                // about -0.25 and so a distance of 0.25. From half coverage up the distance is 0.
                own = std::min(own, std::max(0.0f, -inset));
                // A full pixel with four full neighbours is never the nearest one to a point
                // outside the glyph, so it needs only its own distance.
                if (c == 255 && cov(x - 1, y) == 255 && cov(x + 1, y) == 255 && cov(x, y - 1) == 255 && cov(x, y + 1) == 255)
                    continue;
                const int nx0 = std::max(x - OutlineReach, ex0), nx1 = std::min(x + OutlineReach + 1, ex1);
                for (int ny = std::max(y - OutlineReach, ey0); ny < std::min(y + OutlineReach + 1, ey1); ++ny) {
                    // Each pixel keeps the smallest distance any rim pixel offers, so the visiting
                    // order does not matter. A full pixel (inset 0.5) gives the one beside it 1 -
                    // 0.5 = 0.5.
                    const float* row = &reach[static_cast<std::size_t>((ny - y + OutlineReach) * Side)];
                    float* at = &distance[static_cast<std::size_t>(ny) * size.width];
                    for (int nx = nx0; nx < nx1; ++nx)
                        at[nx] = std::min(at[nx], std::max(0.0f, row[nx - x + OutlineReach] - inset));
                }
            }
    }
    atlas.image.Resize(size.width, size.height, Rgba8{255, 255, 255, 0});
    for (int row = 0; row < size.height; ++row)
        for (int x = 0; x < size.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(row) * size.width + x;
            // Coverage row 0 goes to the image's last row, which matches the flipped v stored in
            // the glyphs. Green and blue keep their fill of 255.
            uint8_t* px = &atlas.image.pixels[(static_cast<std::size_t>(size.height - 1 - row) * size.width + x) * 4];
            // A distance of 4 becomes 128. Pixels no rim reached still hold the starting value of
            // 8 and become 255.
            px[0] = static_cast<uint8_t>(std::lround(std::min(distance[at] / OutlineReach, 1.0f) * 255.0f));
            px[3] = coverage[at];
        }
    atlas.image.MarkChanged();
    return fits;
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

Font& Font::Default() {
    // Function statics are initialised once, on the first call, so that caller waits while the
    // atlases are read or baked. A failed load is not tried again: later calls get the same
    // unloaded font.
    static Font font;
    static const bool loaded = font.Load(embedded::DejaVuSansBoldData, embedded::DejaVuSansBoldSize, "DejaVu Sans Bold");
    (void)loaded;
    return font;
}

// The old Impl goes before the new data is checked, so a failed Load leaves the font unloaded even
// if it worked before. Atlas pointers handed out by Quad earlier are invalid from here on.
bool Font::Load(const uint8_t* data, std::size_t size, const char* name) {
    impl_ = std::make_unique<Impl>();
    Impl& f = *impl_;
    // A TrueType file begins with a 12-byte header, so null or shorter data is turned down before
    // stb_truetype reads it.
    const int offset = data && size >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f.info, data, offset)) {
        Log::Line("Font '%s': not a TrueType font (%zu bytes); labels draw nothing", name, size);
        return false;
    }
    f.unitsToEm = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    f.asciiSlot.fill(-1);
    auto add = [&](uint32_t cp) {
        const int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
        if (glyph == 0 && cp != ' ') return;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, glyph, &adv, &lsb);
        if (cp < 128) f.asciiSlot[cp] = static_cast<int16_t>(f.codepoints.size());
        f.codepoints.push_back(cp);
        f.glyphIndex.push_back(glyph);
        f.advance.push_back(adv);
    };
    for (uint32_t cp = 32; cp < 127; ++cp) add(cp);
    // Slot relies on exactly 95 ASCII entries before the others, and the fallback relies on '?',
    // so one missing character refuses the whole font.
    if (f.codepoints.size() != 95 || f.asciiSlot['?'] < 0) {
        Log::Line("Font '%s': lacks printable ASCII glyphs; labels draw nothing", name);
        // Drops the metrics already read, so a refused font reports 0 for its ascent, descent and
        // line height.
        impl_ = std::make_unique<Impl>();
        return false;
    }
    for (uint32_t cp : ExtraCodepoints) add(cp);
    f.fingerprint = FontFingerprint(data, size);
    // The web page carries the game font's atlases baked at build time; any other font, or
    // atlases that do not read back, are baked here.
    const bool forThisFont = BakedAtlasesBytes != nullptr && f.fingerprint == BakedFont();
    // ReadAtlases also compares the glyph count, so atlases saved with a different number of
    // codepoints are turned down and baked afresh below.
    const bool baked = forThisFont &&
                       ReadAtlases(BakedAtlasesBytes, BakedAtlasesSize, f.fingerprint, f.codepoints.size(), f.small, f.large);
    if (forThisFont && !baked)
        Log::Line("Font '%s': the atlases baked at build time do not read back; baking them now", name);
    if (!baked) {
        const bool smallFits = f.Bake(f.small, SmallSpec);
        const bool largeFits = f.Bake(f.large, LargeSpec);
        // Running out of room does not fail the load, since the glyphs placed before that point
        // still draw.
        if (!smallFits || !largeFits)
            Log::Line("Font '%s': glyphs overflow the %s atlas; some characters will not show", name,
                      smallFits ? "large" : "small");
    }
    f.loaded = true;
    return true;
}

bool Font::IsLoaded() const { return impl_->loaded; }

// These metrics need no loaded test: in an unloaded font the factors are 0, and so is the result.
float Font::Ascent(float size) const { return static_cast<float>(impl_->ascent) * impl_->unitsToEm * size; }
float Font::Descent(float size) const { return static_cast<float>(impl_->descent) * impl_->unitsToEm * size; }
float Font::LineHeight(float size) const {
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->unitsToEm * size;
}

bool Font::HasGlyph(uint32_t codepoint) const { return impl_->loaded && impl_->Slot(codepoint) >= 0; }

float Font::Advance(uint32_t codepoint, float size) const {
    if (!impl_->loaded) return 0.0f;
    int slot = impl_->Slot(codepoint);
    // Quad makes the same substitution, so the pen moves by the width of the '?' that is drawn.
    if (slot < 0) slot = impl_->asciiSlot['?'];
    return static_cast<float>(impl_->advance[static_cast<std::size_t>(slot)]) * impl_->unitsToEm * size;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    if (!impl_->loaded) return 0.0f;
    const int a = impl_->Slot(left), b = impl_->Slot(right);
    // Unlike Advance, this does not fall back to '?': a pair with an absent codepoint simply gets
    // no kerning.
    if (a < 0 || b < 0) return 0.0f;
    const int units = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->glyphIndex[static_cast<std::size_t>(a)],
                                                impl_->glyphIndex[static_cast<std::size_t>(b)]);
    return static_cast<float>(units) * impl_->unitsToEm * size;
}

bool Font::Quad(uint32_t codepoint, float screenSize, GlyphQuad& out) const {
    if (!impl_->loaded) return false;
    int slot = impl_->Slot(codepoint);
    if (slot < 0) slot = impl_->asciiSlot['?'];
    // At 57 pixels the small atlas is enlarged by 57/44, about 1.3; at 58 the large one takes
    // over, shrunk to 58/104, about 0.56.
    const Atlas& atlas = screenSize >= LargeAtlasFrom ? impl_->large : impl_->small;
    const AtlasGlyph& g = atlas.glyphs[static_cast<std::size_t>(slot)];
    // This also covers glyphs that found no room while baking. The caller's quad is left as it
    // was.
    if (g.blank) return false;
    const float k = screenSize / atlas.size.bakeSize;
    // The stored box has y pointing down, so its lower edge y1 becomes min.y. With y0 = -32 and y1
    // = 0, a size of 22 (k = 0.5) gives y from 0 to 16.
    out.min = Vec2(static_cast<float>(g.x0), static_cast<float>(-g.y1)) * k;
    out.max = Vec2(static_cast<float>(g.x1), static_cast<float>(-g.y0)) * k;
    out.uvMin = g.uvMin;
    out.uvMax = g.uvMax;
    // Points into this font's Impl, so it is valid only until the next Load or the font's end.
    out.atlas = &atlas.image;
    out.atlasPixel = k;
    out.outlineReach = static_cast<float>(OutlineReach);
    out.uvPerPixel = Vec2(1.0f / static_cast<float>(atlas.size.width), 1.0f / static_cast<float>(atlas.size.height));
    return true;
}

std::vector<uint8_t> Font::SavedAtlases() const {
    if (!impl_->loaded) return {};
    return SaveAtlases(impl_->small, impl_->large, impl_->fingerprint);
}

const Image& Font::SmallAtlas() const { return impl_->small.image; }
const Image& Font::LargeAtlas() const { return impl_->large.image; }

}  // namespace eng
