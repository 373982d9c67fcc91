// The faces of the runner's notes, painted in code: a banknote with its value printed on it,
// and the red tax note.
#pragma once

#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace content::NoteFaces {

// A banknote face: paper colour, a darker border, a light centre oval and the value printed
// large in the middle with a dark outline. 256 x 128 pixels by default.
std::shared_ptr<eng::Image> Banknote(int value, eng::Color paper, eng::Color border, int width = 256, int height = 128);
// A "TAX" note face: red paper with white letters.
std::shared_ptr<eng::Image> TaxNote(int width = 256, int height = 128);

}  // namespace content::NoteFaces
