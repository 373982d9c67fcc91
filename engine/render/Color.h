// Linear RGBA colours in 0..1, as materials, particles, trails and cameras take them.
#pragma once

#include <cstdint>

#include "engine/render/Image.h"

namespace eng {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From a 0xRRGGBB web colour, as the art direction names them (#7BC67E is Hex(0x7BC67E)).
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        return Color(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha);
    }
    static constexpr Color White() { return Color(1, 1, 1, 1); }
    static constexpr Color Black() { return Color(0, 0, 0, 1); }
    static constexpr Color Clear() { return Color(0, 0, 0, 0); }

    constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
    // Channel-wise blend: t = 0 gives a, t = 1 gives b.
    static constexpr Color Lerp(Color a, Color b, float t) {
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    }
    constexpr Color operator*(Color o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
    friend constexpr bool operator==(Color, Color) = default;

    // To 8-bit channels, clamped.
    Rgba8 ToRgba8() const {
        auto c = [](float v) {
            v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
            return static_cast<uint8_t>(v * 255.0f + 0.5f);
        };
        return Rgba8{c(r), c(g), c(b), c(a)};
    }
};

}  // namespace eng
