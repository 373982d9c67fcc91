// The interface's font: DejaVu Sans Bold, embedded in the binary (the web build cannot read
// system paths), with its metrics for layout and two baked glyph atlases (a small one for
// text up to about 60 screen pixels, a large one above) so big titles stay crisp. Alpha holds a
// glyph's coverage, red its distance outside the glyph, so outlines need no extra quads. Loaded once,
// on first use; the font library stays inside Font.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"   // Required for: Image, the atlases the renderer uploads

namespace eng {

// Where one glyph lies in an atlas, for a given pixel size.
struct GlyphQuad {
    Vec2 min{0.0f};     // offset of the glyph's box from the pen on the baseline, pixels, y up
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};   // atlas texture coordinates of the box (bottom left .. top right)
    Vec2 uvMax{0.0f};
    const Image* atlas = nullptr;
    float atlasPixel = 1.0f;     // screen pixels per atlas pixel
    float outlineReach = 0.0f;   // atlas pixels past the box the outline distance covers (the red channel's 1)
    Vec2 uvPerPixel{0.0f};       // texture coordinates per atlas pixel
};

class Font {
public:
    // The game's font (DejaVu Sans Bold). A font that fails to load logs one line and draws nothing.
    static Font& Default();

    // Loads a TrueType font from bytes that outlive the font. False (and one log line) on bad data.
    bool Load(const uint8_t* data, std::size_t size, const char* name);
    bool IsLoaded() const;
    ~Font();
    Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Metrics at a pixel size (the em height), pixels.
    float Ascent(float size) const;
    float Descent(float size) const;      // negative: below the baseline
    float LineHeight(float size) const;   // ascent - descent + line gap
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;
    // Whether the atlases hold the codepoint; others are drawn as '?'.
    bool HasGlyph(uint32_t codepoint) const;

    // The glyph box and atlas spot for drawing at screenSize pixels; false for a blank (space) or absent glyph.
    bool Quad(uint32_t codepoint, float screenSize, GlyphQuad& out) const;
    // The atlases, for tests and the renderer's warm-up.
    const Image& SmallAtlas() const;
    const Image& LargeAtlas() const;

    // Both atlases as bytes (their glyph boxes and run-length packed pixels, tied to this font's
    // bytes), which the build bakes ahead for the web page (tools/BakeFontAtlases.cpp): a page
    // that bakes at first use freezes for a fifth of a second. Empty for a font not loaded.
    std::vector<uint8_t> SavedAtlases() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
