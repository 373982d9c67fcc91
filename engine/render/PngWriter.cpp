// PNG output through stb_image_write (compiled static here).
#include "engine/render/PngWriter.h"

#include <cerrno>
#include <cstdio>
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
    // Encoded in memory and written here: stbi_write_png ignores its own write errors, so a
    // full disk once gave a cut-off PNG and a success.
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    // No row filter: for the game's flat colours and gradients it gives smaller files than
    // stb's choice per row, in half the time (about 25 ms instead of 55 at 540 x 960).
    stbi_write_force_png_filter = 0;
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot encode the image as PNG";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    errno = 0;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    written = std::fflush(file) == 0 && written;
    const int writeError = errno;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        const int reason = writeError ? writeError : errno;
        error = "cannot write " + path + (reason ? std::string(": ") + std::strerror(reason) : std::string());
        return false;
    }
    return true;
}

}  // namespace eng
