// Textures made in code: soft spots for particles and shadows, a few plain patterns, and the
// painters a game draws its own pictures with (filled shapes, text). Text uses DejaVu Sans Bold.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace eng::Textures {

// A white round spot fading to transparent at its edge (particles, blob shadows, glows).
std::shared_ptr<Image> SoftSpot(int size = 64, float hardness = 0.0f);
// A checker of two colours, cells pixels per square (floors, test scenes).
std::shared_ptr<Image> Checker(Color a, Color b, int size = 64, int cells = 8);
// Wood planks running along x (floors, tables).
std::shared_ptr<Image> WoodPlanks(Color light, Color dark, int size = 128, int planks = 6);
// Paints a rounded rectangle from (x0, y0) to (x1, y1) pixels with corner radius, anti-aliased,
// over what the image holds.
void FillRoundedRect(Image& image, float x0, float y0, float x1, float y1, float radius, Color color);
// Paints an ellipse centred at (cx, cy) pixels with radii rx and ry, anti-aliased.
void FillEllipse(Image& image, float cx, float cy, float rx, float ry, Color color);

// Writes text into image with its centre at (cx, cy) pixels (y up), pixelHeight tall, with an
// outline of outlinePx pixels. Returns false (and logs one line) when the font is missing.
bool DrawText(Image& image, std::string_view text, float cx, float cy, float pixelHeight, Color fill,
              Color outline = Color::Black(), int outlinePx = 0);

}  // namespace eng::Textures
