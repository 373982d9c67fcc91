// The note faces, from the engine's shape and text painters.
#include "content/art/NoteFaces.h"

#include <algorithm>
#include <string>

#include "engine/render/Textures.h"

namespace content::NoteFaces {

using eng::Color;
using eng::Textures::DrawText;
using eng::Textures::FillEllipse;
using eng::Textures::FillRoundedRect;

namespace {

void PaintBanknote(eng::Image& image, int value, Color paper, Color border) {
    eng::Image* img = &image;
    const int height = image.height;
    float w = static_cast<float>(image.width), h = static_cast<float>(height);
    float r = h * 0.08f;
    FillRoundedRect(*img, 0, 0, w, h, r, border);
    float inset = h * 0.07f;
    FillRoundedRect(*img, inset, inset, w - inset, h - inset, r * 0.6f, paper);
    // A thin line inside the border, and the light centre oval.
    Color line = Color::Lerp(paper, border, 0.55f);
    FillRoundedRect(*img, inset * 1.8f, inset * 1.8f, w - inset * 1.8f, h - inset * 1.8f, r * 0.4f, line);
    FillRoundedRect(*img, inset * 2.2f, inset * 2.2f, w - inset * 2.2f, h - inset * 2.2f, r * 0.3f, paper);
    FillEllipse(*img, w * 0.5f, h * 0.5f, w * 0.3f, h * 0.34f, Color::Lerp(paper, Color::White(), 0.55f));
    std::string digits = std::to_string(value);
    float size = digits.size() >= 4 ? h * 0.42f : h * 0.55f;
    Color dark = Color::Lerp(border, Color::Black(), 0.55f);
    DrawText(*img, digits, w * 0.5f, h * 0.5f, size, Color::White(), dark, std::max(2, height / 40));
    // Small values in two corners, as real notes have.
    DrawText(*img, digits, w * 0.14f, h * 0.76f, h * 0.18f, dark);
    DrawText(*img, digits, w * 0.86f, h * 0.24f, h * 0.18f, dark);
}

}  // namespace

// Painted when first drawn: a headless run never paints it.
std::shared_ptr<eng::Image> Banknote(int value, Color paper, Color border, int width, int height) {
    return eng::Image::Deferred(width, height, eng::Rgba8{0, 0, 0, 0}, [=](eng::Image& image) {
        PaintBanknote(image, value, paper, border);
    });
}

// Painted when first drawn, as a banknote is.
std::shared_ptr<eng::Image> TaxNote(int width, int height) {
    return eng::Image::Deferred(width, height, eng::Rgba8{0, 0, 0, 0}, [=](eng::Image& img) {
        Color red = Color::Hex(0xE5484D), dark = Color::Hex(0x9B1C20);
        float w = static_cast<float>(width), h = static_cast<float>(height);
        FillRoundedRect(img, 0, 0, w, h, h * 0.08f, dark);
        FillRoundedRect(img, h * 0.07f, h * 0.07f, w - h * 0.07f, h - h * 0.07f, h * 0.05f, red);
        DrawText(img, "TAX", w * 0.5f, h * 0.5f, h * 0.55f, Color::White(), dark, std::max(2, height / 40));
    });
}

}  // namespace content::NoteFaces
