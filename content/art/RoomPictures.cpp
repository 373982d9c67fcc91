// The piece pictures: a few filled shapes each, painted with soft edges.
#include "content/art/RoomPictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Math.h"

namespace content::RoomPictures {
namespace {

using eng::Color;

// Paints square furniture pictures as stacks of flat shapes and shares one image per combination
// of kind and colours. A request looks up a static map; a miss stores a deferred image whose
// callback later paints the tile and then the piece. Each shape supplies a distance function,
// negative where it should be painted, and a single fill routine turns that into soft-edged
// coverage blended over what is already there. Later calls therefore cover earlier ones, and
// reordering them changes the picture. All shape coordinates are pixels on a canvas of this size,
// so changing it alone would not rescale the drawings.
constexpr int Size = 160;

// Painter over one picture; coordinates in pixels, origin bottom left, y up.
class Painter {
public:
    // The painter only borrows the image, which must outlive it.
    explicit Painter(eng::Image& image) : image_(image) {}

    // A rounded rectangle from (x0, y0) to (x1, y1) with corner radius r.
    void Box(float x0, float y0, float x1, float y1, float r, Color c) {
        // The distance is measured to the rectangle shrunk by r, then r is taken off, which rounds
        // the corners. Keep r between 0.5 and half the shorter side: with r = 0 the inside would
        // have distance 0 and be only half covered.
        Fill(c, Around(x0, y0, x1, y1), [=](float x, float y) {
            const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
            const float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
            // Zero inside the shrunk rectangle on that axis. On the 160 tile with r = 24, pixel
            // centre (0.5, 0.5) gives 23.5 on both axes, so a distance of about 9.2 and no paint;
            // (0.5, 80.5) gives -0.5, full cover.
            const float dx = std::max(std::abs(x - cx) - hx, 0.0f), dy = std::max(std::abs(y - cy) - hy, 0.0f);
            return std::sqrt(dx * dx + dy * dy) - r;
        });
    }
    void Circle(float cx, float cy, float r, Color c) {
        Fill(c, Around(cx - r, cy - r, cx + r, cy + r), [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
    }
    // A triangle pointing up: base from (x0, y0) to (x1, y0), tip at (tipX, tipY).
    void Triangle(float x0, float x1, float y0, float tipX, float tipY, Color c) {
        // Its distance is a bound, smaller than the true one past a sharp tip: the whole picture.
        Fill(c, Pixels{0, 0, image_.width - 1, image_.height - 1}, [=](float x, float y) {
            auto side = [&](float ax, float ay, float bx, float by) {
                const float ex = bx - ax, ey = by - ay;
                return ((x - ax) * ey - (y - ay) * ex) / std::hypot(ex, ey);
            };
            return std::max({side(x0, y0, tipX, tipY), side(tipX, tipY, x1, y0), y0 - y});
        });
    }

private:
    struct Pixels {
        int x0, y0, x1, y1;   // inclusive
    };
    // The pixels a shape inside the box can cover: its soft edge reaches half a pixel out, and
    // a pixel more is kept for rounding.
    Pixels Around(float x0, float y0, float x1, float y1) const {
        // Clamping to the image keeps the pixel calls in range. A shape wholly outside ends up
        // with its first index above its last, so the fill loops do not run.
        return {std::max(static_cast<int>(std::floor(x0 - 2.0f)), 0), std::max(static_cast<int>(std::floor(y0 - 2.0f)), 0),
                std::min(static_cast<int>(std::ceil(x1 + 2.0f)), image_.width - 1),
                std::min(static_cast<int>(std::ceil(y1 + 2.0f)), image_.height - 1)};
    }
    template <class Distance>
    void Fill(Color c, Pixels area, Distance distance) {
        for (int py = area.y0; py <= area.y1; ++py)
            for (int px = area.x0; px <= area.x1; ++px) {
                // Sampled at the pixel's centre. An edge through the centre gives half cover, half
                // a pixel inside gives full and half a pixel outside gives none; the colour's
                // alpha then scales the result.
                const float cover = std::clamp(0.5f - distance(px + 0.5f, py + 0.5f), 0.0f, 1.0f) * c.a;
                if (cover <= 0.0f) continue;
                eng::Rgba8 d = image_.GetPixel(px, py);
                auto mix = [&](uint8_t to, float from) {
                    // Moves the stored byte toward the new colour by cover: from 200 toward 0.5
                    // (127.5) at cover 0.5 gives 163.75, stored as 164.
                    return static_cast<uint8_t>(eng::RoundToInt(to + (from * 255.0f - to) * cover));
                };
                d.r = mix(d.r, c.r);
                d.g = mix(d.g, c.g);
                d.b = mix(d.b, c.b);
                // Alpha only grows toward 255, so shapes painted over the opaque tile leave it
                // opaque, while the tile's own edge fades into the clear background.
                d.a = static_cast<uint8_t>(eng::RoundToInt(d.a + (255.0f - d.a) * cover));
                image_.SetPixel(px, py, d);
            }
    }
    // Held by reference, so every shape lands on the same picture.
    eng::Image& image_;
};

// t is the share of black: 0 keeps the colour and 1 gives black.
Color Darker(Color c, float t = 0.3f) { return Color::Lerp(c, Color::Black(), t); }
Color Lighter(Color c, float t = 0.35f) { return Color::Lerp(c, Color::White(), t); }
const Color Ink = Color::Hex(0x1F2937);
const Color Wood = Color::Hex(0xC8A27A);
const Color WoodDark = Color::Hex(0x8A6A4F);
const Color Glass = Color::Hex(0xBFE6FF);

// Shapes go from back to front. There is no default case, so a new Kind without a case of its own
// would show just the bare tile.
void Draw(Painter& p, Kind kind, Color m, Color a) {
    switch (kind) {
        case Kind::Couch:
            // The backrest comes first, so the seat hides its lower part; the arms then cover the
            // seat's ends and the cushions lie on top.
            p.Box(26, 62, 134, 112, 12, Darker(m, 0.15f));
            p.Box(18, 40, 142, 80, 12, m);
            p.Box(14, 40, 40, 92, 10, Darker(m, 0.1f));
            p.Box(120, 40, 146, 92, 10, Darker(m, 0.1f));
            p.Box(42, 68, 78, 84, 6, a);
            p.Box(82, 68, 118, 84, 6, a);
            p.Box(26, 28, 34, 42, 2, WoodDark);
            p.Box(126, 28, 134, 42, 2, WoodDark);
            break;
        case Kind::Tv:
            p.Box(30, 26, 130, 54, 8, a);
            p.Box(20, 60, 140, 130, 10, m);
            p.Box(28, 68, 132, 122, 6, Color::Hex(0x3B82F6));
            p.Box(34, 98, 70, 116, 4, Lighter(Color::Hex(0x3B82F6), 0.5f));
            break;
        case Kind::WindowAndPicture:
            p.Box(14, 44, 84, 124, 6, Color::White());
            p.Box(20, 50, 78, 118, 4, Glass);
            p.Box(47, 50, 51, 118, 1, Color::White());
            p.Box(20, 82, 78, 86, 1, Color::White());
            p.Box(94, 60, 148, 112, 4, Wood);
            p.Box(100, 66, 142, 106, 2, Color::Hex(0x8FD3FF));
            p.Circle(104, 64, 20, Color::Hex(0x34C759));
            p.Circle(130, 96, 6, Color::Hex(0xFFD54A));
            break;
        case Kind::Carpet:
            p.Box(16, 44, 144, 116, 14, a);
            // Painted over the accent colour, leaving a border 12 pixels wide at the sides and 10
            // above and below.
            p.Box(28, 54, 132, 106, 10, m);
            p.Box(40, 78, 120, 82, 2, a);
            break;
        case Kind::Chairs:
            for (int side = 0; side < 2; ++side) {
                const float x = side ? 96.0f : 24.0f;
                // The backrest is on the outer side, x 24 to 34 for the left chair and 126 to 136
                // for the right, so the two face each other.
                p.Box(x + (side ? 30 : 0), 60, x + (side ? 40 : 10), 120, 4, m);
                p.Box(x, 60, x + 40, 72, 4, m);
                p.Box(x + 2, 24, x + 8, 62, 2, a);
                p.Box(x + 32, 24, x + 38, 62, 2, a);
            }
            // Fits between the seats, which end at 64 and begin again at 96.
            p.Box(66, 76, 94, 82, 3, Wood);
            p.Box(77, 24, 83, 78, 2, WoodDark);
            break;
        case Kind::Lamp:
            p.Box(54, 20, 106, 30, 5, a);
            p.Box(76, 28, 84, 100, 3, a);
            p.Triangle(40, 120, 92, 80, 142, m);
            p.Circle(80, 90, 8, Lighter(m, 0.6f));
            break;
        case Kind::Plant:
            p.Circle(62, 92, 24, m);
            p.Circle(98, 96, 26, Darker(m, 0.15f));
            p.Circle(80, 118, 26, Lighter(m, 0.15f));
            p.Box(76, 60, 84, 92, 3, Darker(m, 0.4f));
            // The pot follows the leaves and stem so that it hides the stem's lower end.
            p.Box(50, 20, 110, 66, 10, a);
            p.Box(46, 58, 114, 68, 4, Darker(a, 0.15f));
            break;
        case Kind::Bed:
            p.Box(14, 30, 26, 120, 5, a);
            p.Box(18, 40, 146, 70, 8, a);
            p.Box(24, 64, 142, 84, 8, m);
            p.Box(30, 80, 62, 96, 7, Color::White());
            // Painted after the mattress and starting at x = 64, just past the pillow's end at 62.
            p.Box(64, 66, 142, 88, 8, Darker(m, 0.12f));
            p.Box(134, 30, 144, 48, 2, WoodDark);
            break;
        case Kind::Curtains:
            p.Box(44, 36, 116, 124, 6, Color::White());
            p.Box(52, 44, 108, 116, 4, Glass);
            p.Box(20, 128, 140, 136, 4, WoodDark);
            // The cloth overlaps the window frame's sides but stops 2 pixels short of the glass.
            p.Box(22, 30, 50, 128, 10, m);
            p.Box(110, 30, 138, 128, 10, m);
            p.Box(22, 72, 50, 78, 2, Lighter(m, 0.5f));
            p.Box(110, 72, 138, 78, 2, Lighter(m, 0.5f));
            break;
        case Kind::Table:
            p.Box(14, 92, 146, 106, 6, m);
            // The legs run 2 pixels into the top, so their soft edges leave no seam.
            p.Box(26, 24, 36, 94, 3, a);
            p.Box(124, 24, 134, 94, 3, a);
            break;
        case Kind::Picture:
            p.Box(24, 36, 136, 124, 8, m);
            p.Box(34, 46, 126, 114, 4, Color::Hex(0xFFB3C7));
            p.Circle(60, 40, 36, a);
            p.Circle(108, 92, 10, Color::Hex(0xFFD54A));
            break;
        case Kind::Chair:
            p.Box(50, 70, 110, 82, 5, m);
            p.Box(96, 80, 108, 138, 5, m);
            p.Box(54, 22, 62, 72, 2, a);
            p.Box(98, 22, 106, 72, 2, a);
            break;
        case Kind::Clock:
            p.Circle(80, 80, 58, m);
            // Ten pixels smaller in radius than the disc below, which leaves the rim showing.
            p.Circle(80, 80, 48, Color::White());
            p.Box(77, 78, 83, 116, 3, Ink);
            p.Box(78, 77, 110, 83, 3, Color::Hex(0xE5484D));
            // Last, so the cap covers the place where the hands meet.
            p.Circle(80, 80, 6, Ink);
            break;
        case Kind::Shelf:
            p.Box(24, 16, 136, 144, 6, m);
            p.Box(32, 24, 128, 136, 3, Lighter(m, 0.5f));
            for (int row = 0; row < 3; ++row) {
                // Rows are 38 apart, at 28, 66 and 104. The first row's board ends at 64, leaving
                // 2 pixels below the second row's books.
                const float y = 28.0f + row * 38.0f;
                p.Box(32, y + 30, 128, y + 36, 2, m);
                static constexpr uint32_t books[] = {0xE5484D, 0x5FB8FF, 0xFFD54A, 0x34C759, 0xA78BFA};
                // Odd books are 5 pixels shorter, and adding the row number shifts the colours so
                // that neighbouring rows differ.
                for (int b = 0; b < 5; ++b)
                    p.Box(38.0f + b * 16.0f, y, 50.0f + b * 16.0f, y + 26.0f - (b % 2) * 5.0f, 2,
                          Color::Hex(books[(b + row) % 5]));
            }
            break;
        case Kind::DeskLamp:
            p.Box(40, 20, 90, 30, 5, a);
            p.Box(58, 26, 66, 96, 3, a);
            p.Box(60, 90, 114, 98, 3, a);
            p.Triangle(92, 140, 60, 116, 104, m);
            p.Circle(116, 66, 9, Color::Hex(0xFFF3B0));
            break;
        case Kind::Computer:
            p.Box(20, 54, 140, 134, 10, m);
            // Inset by 8 pixels on each side, which leaves an even bezel in the main colour.
            p.Box(28, 62, 132, 126, 6, Color::Hex(0x5FB8FF));
            p.Box(36, 90, 90, 118, 3, Color::Hex(0xE8F7FF));
            p.Box(72, 36, 88, 56, 2, m);
            p.Box(40, 18, 120, 34, 6, Color::Hex(0xE5E7EB));
            break;
    }
}

}  // namespace

// The map keeps a reference to each image and never drops one, so pictures last for the whole run
// and repeated requests return the same one. Nothing locks the map, so calls must not overlap
// between threads.
std::shared_ptr<const eng::Image> Of(Kind kind, Color main, Color accent, Color tile) {
    using Key = std::tuple<int, uint32_t, uint32_t, uint32_t>;
    auto pack = [](Color c) {
        // Packs the channels as 8 bits each with red highest, cutting off fractions: (1, 0.5, 0)
        // becomes 0xFF7F00. Channels must lie within 0 to 1, or they would spill into a neighbour.
        // Alpha is not part of the key.
        return (static_cast<uint32_t>(c.r * 255.0f) << 16) | (static_cast<uint32_t>(c.g * 255.0f) << 8) |
               static_cast<uint32_t>(c.b * 255.0f);
    };
    static std::map<Key, std::shared_ptr<const eng::Image>> made;
    // Indexing inserts an empty pointer for a new key, which is how a miss is recognised; the
    // reference lets the new image be stored without a second lookup.
    auto& slot = made[Key{static_cast<int>(kind), pack(main), pack(accent), pack(tile)}];
    // Painted when first drawn: a headless run never paints it.
    if (!slot)
        slot = eng::Image::Deferred(Size, Size, eng::Rgba8{255, 255, 255, 0}, [=](eng::Image& image) {
            // This runs after the function has returned, so the kind and colours are captured by
            // value.
            Painter painter(image);
            // The tile goes first because it lies under everything; pixels outside its rounded
            // corners stay transparent.
            painter.Box(0, 0, Size, Size, 24, tile);
            Draw(painter, kind, main, accent);
        });
    return slot;
}

std::shared_ptr<const eng::Image> OnPaleTile(Kind kind, eng::Color main, eng::Color accent, eng::Color roomColour) {
    // Seven tenths of the way to white: a channel of 0.5 becomes 0.85.
    return Of(kind, main, accent, eng::Color::Lerp(roomColour, eng::Color::White(), 0.7f));
}

}  // namespace content::RoomPictures
