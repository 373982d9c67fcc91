// paperfall_icons: draws the phone page's home-screen icons from the game's own art at build time.
//   paperfall_icons OUT_FOLDER
// writes icon-192.png and icon-512.png (the whole square is the picture) and
// icon-maskable-512.png (the notes kept inside the middle 80 %, which a launcher's mask never
// cuts). Two banknotes, the game's $100 face, fanned over the loading screen's sky.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/art/NoteFaces.h"
#include "content/kit/Palette.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"

namespace {

constexpr eng::Rgba8 Sky{0x8F, 0xD3, 0xFF, 255};   // the page's loading colour (theme and background)

// The face sampled bilinearly at texture coordinates (u, v), 0..1 over the image.
eng::Rgba8 Sample(const eng::Image& face, float u, float v) {
    const float x = u * static_cast<float>(face.width) - 0.5f, y = v * static_cast<float>(face.height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    float out[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int sx = std::clamp(x0 + dx, 0, face.width - 1), sy = std::clamp(y0 + dy, 0, face.height - 1);
            const eng::Rgba8 p = face.GetPixel(sx, sy);
            const float w = (dx ? fx : 1.0f - fx) * (dy ? fy : 1.0f - fy);
            out[0] += w * p.r;
            out[1] += w * p.g;
            out[2] += w * p.b;
            out[3] += w * p.a;
        }
    return {static_cast<uint8_t>(std::lround(out[0])), static_cast<uint8_t>(std::lround(out[1])),
            static_cast<uint8_t>(std::lround(out[2])), static_cast<uint8_t>(std::lround(out[3]))};
}

// Lays face over icon, centred at (cx, cy) (fractions of the icon's side), width w (a fraction),
// turned by angle radians, with a soft dark edge below it as the game's outlines have; 4 x 4
// samples a pixel so the edges are smooth at 192 px.
void DrawNote(eng::Image& icon, const eng::Image& face, float cx, float cy, float w, float angle) {
    const float side = static_cast<float>(icon.width);
    const float h = w * static_cast<float>(face.height) / static_cast<float>(face.width);
    const float c = std::cos(angle), s = std::sin(angle);
    constexpr int Sub = 4;
    for (int py = 0; py < icon.height; ++py)
        for (int px = 0; px < icon.width; ++px) {
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < Sub; ++sy)
                for (int sx = 0; sx < Sub; ++sx) {
                    const float x = (static_cast<float>(px) + (sx + 0.5f) / Sub) / side - cx;
                    const float y = (static_cast<float>(py) + (sy + 0.5f) / Sub) / side - cy;
                    const float u = (c * x + s * y) / w + 0.5f, v = (-s * x + c * y) / h + 0.5f;
                    // A dark rim a little wider than the face: the game's outline colour.
                    const float rim = 0.035f;
                    const float ru = (u - 0.5f) * w / (w + rim) + 0.5f, rv = (v - 0.5f) * h / (h + rim) + 0.5f;
                    eng::Rgba8 p{0, 0, 0, 0};
                    if (u >= 0 && u <= 1 && v >= 0 && v <= 1) p = Sample(face, u, v);
                    else if (ru >= 0 && ru <= 1 && rv >= 0 && rv <= 1) p = {0x1F, 0x29, 0x37, 255};
                    const float a = p.a / 255.0f;
                    acc[0] += p.r * a;
                    acc[1] += p.g * a;
                    acc[2] += p.b * a;
                    acc[3] += a;
                }
            const float cover = acc[3] / (Sub * Sub);
            if (cover <= 0.0f) continue;
            const eng::Rgba8 under = icon.GetPixel(px, py);
            auto mix = [&](float premultiplied, uint8_t back) {
                return static_cast<uint8_t>(std::lround(premultiplied / (Sub * Sub) + back * (1.0f - cover)));
            };
            icon.SetPixel(px, py, {mix(acc[0], under.r), mix(acc[1], under.g), mix(acc[2], under.b), 255});
        }
}

// The icon at side pixels; scale shrinks the notes toward the middle (1 fills the square).
eng::Image Icon(int side, float scale, const eng::Image& face) {
    eng::Image icon(side, side, Sky);
    DrawNote(icon, face, 0.5f - 0.06f * scale, 0.46f, 0.78f * scale, 0.38f);
    DrawNote(icon, face, 0.5f + 0.04f * scale, 0.54f, 0.78f * scale, -0.12f);
    icon.MarkChanged();
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: paperfall_icons OUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const auto face = content::NoteFaces::Banknote(100, content::Palette::NotePaper, content::Palette::NoteBorder, 512, 256);
    struct Wanted {
        const char* name;
        int side;
        float scale;
    };
    // A maskable icon's safe zone is the circle of 40 % radius: the notes' corners stay inside it.
    for (const Wanted& w : {Wanted{"icon-192.png", 192, 0.92f}, Wanted{"icon-512.png", 512, 0.92f},
                            Wanted{"icon-maskable-512.png", 512, 0.72f}}) {
        std::string error;
        if (!eng::WritePng(Icon(w.side, w.scale, face->Painted()), folder + "/" + w.name, error)) {
            std::fprintf(stderr, "paperfall_icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
