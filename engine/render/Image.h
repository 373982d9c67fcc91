// A CPU-side RGBA8 image: what code-made textures, the interface's font atlas and sprites are
// drawn into. The renderer uploads it to the GPU on first use and again whenever version
// changes, so a writer bumps version (MarkChanged) after editing pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Rgba8, Rgba8) = default;
};

class Image {
public:
    Image() : id_(NextId()) {}
    // A width x height image filled with fill (pixels are stored bottom row first, as GL reads them).
    Image(int width, int height, Rgba8 fill = {}) : id_(NextId()) { Resize(width, height, fill); }
    // A copy is a different texture with an id of its own.
    Image(const Image& o) : width(o.width), height(o.height), pixels(o.pixels), version(o.version), id_(NextId()) {}
    Image& operator=(const Image& o) {
        width = o.width;
        height = o.height;
        pixels = o.pixels;
        ++version;
        return *this;
    }

    // Stable for the image's lifetime; the renderer keys its GPU textures on it.
    uint64_t Id() const { return id_; }

    void Resize(int w, int h, Rgba8 fill = {}) {
        width = w < 0 ? 0 : w;
        height = h < 0 ? 0 : h;
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = fill.r;
            pixels[i + 1] = fill.g;
            pixels[i + 2] = fill.b;
            pixels[i + 3] = fill.a;
        }
        ++version;
    }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Pixel (x, y) with y = 0 the bottom row; out-of-range reads give transparent black.
    Rgba8 GetPixel(int x, int y) const {
        if (!Contains(x, y)) return Rgba8{0, 0, 0, 0};
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return Rgba8{p[0], p[1], p[2], p[3]};
    }
    // Out-of-range writes are ignored. Call MarkChanged once after a batch of writes.
    void SetPixel(int x, int y, Rgba8 c) {
        if (!Contains(x, y)) return;
        uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    void MarkChanged() { ++version; }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // width * height * 4 bytes, RGBA, bottom row first
    uint32_t version = 0;          // bumped on every change; the GPU copy follows it

private:
    static uint64_t NextId() {
        static uint64_t next = 0;
        return ++next;
    }
    uint64_t id_;
};

}  // namespace eng
