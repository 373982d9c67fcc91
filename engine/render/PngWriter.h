// Writes an image (bottom row first, as read back from GL) to a PNG file, top row first.
#pragma once

#include <string>

#include "engine/render/Image.h"

namespace eng {

// False with a message in error when the image is empty or the file cannot be written.
bool WritePng(const Image& image, const std::string& path, std::string& error);

}  // namespace eng
