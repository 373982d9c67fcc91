// A CPU-side RGBA8 image: what code-made textures, the interface's font atlas and sprites are
// drawn into. The renderer uploads it to the GPU on first use and again whenever version
// changes, so a writer bumps version (MarkChanged) after editing pixels.
//
// A deferred image knows its size at once and paints its pixels when they are first needed:
// Painted() (the renderer's upload asks it), a pixel read or write, or a copy. A headless run
// that never draws it never paints it; until then pixels is empty. A window paints them all
// when a scene is first drawn (PaintPending).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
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
    Image(const Image& o)
        : width(o.width), height(o.height), pixels(o.Painted().pixels), version(o.version), id_(NextId()) {}
    Image& operator=(const Image& o) {
        o.Painted();
        width = o.width;
        height = o.height;
        pixels = o.pixels;
        paint_ = nullptr;
        ++version;
        return *this;
    }

    // A width x height image that paint fills in, over fill, when first needed.
    static std::shared_ptr<Image> Deferred(int width, int height, Rgba8 fill, std::function<void(Image&)> paint) {
        auto image = std::make_shared<Image>();
        image->width = width < 0 ? 0 : width;
        image->height = height < 0 ? 0 : height;
        image->fill_ = fill;
        image->paint_ = std::move(paint);
        Pending().push_back(image);
        return image;
    }
    // Paints every deferred image still waiting. A renderer that plays for a long time calls it
    // at the frame a scene is first drawn, so that what shows later (a new note face, a room's
    // pictures) is not painted in the middle of play.
    static void PaintPending() {
        std::vector<std::weak_ptr<Image>>& pending = Pending();
        for (const std::weak_ptr<Image>& waiting : pending)
            if (std::shared_ptr<Image> image = waiting.lock()) image->Painted();
        pending.clear();
    }
    // Paints deferred images still waiting, one at a time while more() says there is time
    // left, so a long list spreads over frames (the first frame draws, the next ones paint).
    template <class More>
    static void PaintSomePending(More&& more) {
        std::vector<std::weak_ptr<Image>>& pending = Pending();
        std::size_t done = 0;
        while (done < pending.size() && more()) {
            if (std::shared_ptr<Image> image = pending[done].lock()) image->Painted();
            ++done;
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
    }
    static bool AnyPending() { return !Pending().empty(); }
    // More painting after what is pending, or now when nothing is.
    void PaintAfter(std::function<void(Image&)> more) {
        if (!paint_) {
            more(*this);
            return;
        }
        paint_ = [first = std::move(paint_), more = std::move(more)](Image& image) {
            first(image);
            more(image);
        };
    }
    // The image with its pixels: a deferred one is painted now.
    const Image& Painted() const {
        if (paint_) PaintNow();
        return *this;
    }
    bool IsPainted() const { return !paint_; }

    // Stable for the image's lifetime; the renderer keys its GPU textures on it.
    uint64_t Id() const { return id_; }

    void Resize(int w, int h, Rgba8 fill = {}) {
        paint_ = nullptr;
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
        Painted();
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return Rgba8{p[0], p[1], p[2], p[3]};
    }
    // Out-of-range writes are ignored. Call MarkChanged once after a batch of writes.
    void SetPixel(int x, int y, Rgba8 c) {
        if (!Contains(x, y)) return;
        Painted();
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
    // The object itself is never const (Deferred makes it), so painting through const is sound.
    void PaintNow() const {
        Image& self = const_cast<Image&>(*this);
        std::function<void(Image&)> paint = std::move(self.paint_);
        self.Resize(width, height, fill_);
        paint(self);
        self.MarkChanged();
    }
    static std::vector<std::weak_ptr<Image>>& Pending() {
        static std::vector<std::weak_ptr<Image>> pending;
        return pending;
    }
    static uint64_t NextId() {
        static uint64_t next = 0;
        return ++next;
    }
    uint64_t id_;
    mutable std::function<void(Image&)> paint_;   // pending painting of a deferred image
    Rgba8 fill_{};                                 // what a deferred image is painted over
};

}  // namespace eng
