// PNG output through stb_image_write (compiled static here).
#include "engine/render/PngWriter.h"

#include <cerrno>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace eng {

bool WritePng(const Image& image, const std::string& path, std::string& error) {
    if (image.IsEmpty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "nothing to write: the image is empty";
        return false;
    }
    // Rows are stored bottom first; a PNG starts at the top.
    std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[row * static_cast<std::size_t>(y)], &image.pixels[row * static_cast<std::size_t>(image.height - 1 - y)], row);
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace eng
