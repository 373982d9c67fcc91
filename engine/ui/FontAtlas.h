// The font's glyph atlases, shared by Font.cpp (which bakes them) and FontAtlasFile.cpp (which
// saves and reads them as bytes baked at build time). Internal to engine/ui.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace eng {

namespace fontatlas {

struct AtlasSize {
    int width;
    int height;
    float bakeSize;   // pixels per em
};
// ~44 px in 512 x 512 is crisp for counters and buttons; titles use the large one.
inline constexpr AtlasSize SmallSpec{512, 512, 44.0f};
inline constexpr AtlasSize LargeSpec{1024, 1024, 104.0f};
inline constexpr float LargeAtlasFrom = 58.0f;   // screen pixels per em at which the large atlas takes over
// How far past a glyph's edge its outline distance is kept, atlas pixels: outlines reach at most
// this far. The gap between glyphs holds two reaches (one per neighbour) and room for filtering.
inline constexpr int OutlineReach = 8;
inline constexpr int Padding = 2 * OutlineReach + 2;

struct AtlasGlyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // box relative to the pen, atlas pixels, y down (stb's convention)
    Vec2 uvMin{0.0f}, uvMax{0.0f};
    bool blank = true;
};

struct Atlas {
    AtlasSize size{};
    Image image;
    std::vector<AtlasGlyph> glyphs;   // parallel to Impl::codepoints
};

}  // namespace fontatlas

using fontatlas::Atlas;
using fontatlas::AtlasGlyph;
using fontatlas::AtlasSize;
using fontatlas::LargeAtlasFrom;
using fontatlas::LargeSpec;
using fontatlas::OutlineReach;
using fontatlas::Padding;
using fontatlas::SmallSpec;

// Both atlases as bytes, tied to the font by its fingerprint; and back. Reading gives false,
// with the atlases untouched, for bytes of another font (or as many glyphs) or damaged ones.
std::vector<uint8_t> SaveAtlases(const Atlas& small, const Atlas& large, uint64_t fingerprint);
bool ReadAtlases(const uint8_t* bytes, std::size_t size, uint64_t fingerprint, std::size_t glyphs, Atlas& small,
                 Atlas& large);

// FNV-1a over a font's bytes: the saved atlases name the font they were baked from.
uint64_t FontFingerprint(const uint8_t* data, std::size_t size);

}  // namespace eng
