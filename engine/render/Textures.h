// Textures made in code: the banknote faces with their value printed on them, soft spots for
// particles and shadows, and a few plain patterns and icons. Text uses DejaVu Sans Bold.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace eng::Textures {

// A banknote face: paper colour, a darker border, a light centre oval and the value printed
// large in the middle with a dark outline. 256 x 128 pixels by default.
std::shared_ptr<Image> Banknote(int value, Color paper, Color border, int width = 256, int height = 128);
// A "TAX" note face: red paper with white letters.
std::shared_ptr<Image> TaxNote(int width = 256, int height = 128);
// A white round spot fading to transparent at its edge (particles, blob shadows, glows).
std::shared_ptr<Image> SoftSpot(int size = 64, float hardness = 0.0f);
// A checker of two colours, cells pixels per square (floors, test scenes).
std::shared_ptr<Image> Checker(Color a, Color b, int size = 64, int cells = 8);
// Wood planks running along x (floors, tables).
std::shared_ptr<Image> WoodPlanks(Color light, Color dark, int size = 128, int planks = 6);
// A small banknote icon (money counters).
std::shared_ptr<Image> NoteIcon(int size = 64);

// Writes text into image with its centre at (cx, cy) pixels (y up), pixelHeight tall, with an
// outline of outlinePx pixels. Returns false (and logs one line) when the font is missing.
bool DrawText(Image& image, std::string_view text, float cx, float cy, float pixelHeight, Color fill,
              Color outline = Color::Black(), int outlinePx = 0);

}  // namespace eng::Textures
