// The runner's backdrops and table props, made of the engine's plain shapes.
#include "content/runner/RunnerBackdrop.h"

#include <cstdint>
#include <string>

#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec3;
namespace Shapes = eng::Shapes;

// The runner's camera is orthographic, so an offset added to Far changes only what covers what,
// never a shape's size on screen.
constexpr float Far = 26.0f;   // behind the notes' plane (z = 0), well inside the camera's far clip

// Position is relative to parent, which lets the skyline hang windows on a tower in the tower's
// own coordinates. Turn is in degrees.
eng::SceneObject& Part(eng::Engine& e, eng::SceneObject& parent, const std::string& name, eng::MeshPtr mesh,
                       Color colour, Vec3 at, Vec3 scale = Vec3(1.0f), Vec3 turn = Vec3(0.0f)) {
    return eng::AddPart(e, parent, name, std::move(mesh), eng::ColorMaterial(colour), at, scale, turn);
}

void Clouds(eng::Engine& e, eng::SceneObject& root) {
    // Each entry holds x, y and the middle puff's radius; the third number is not a depth.
    const Vec3 clouds[] = {{-3.0f, 5.4f, 1.0f}, {2.8f, 2.2f, 0.8f}, {-1.4f, 0.2f, 0.7f}, {3.0f, 4.3f, 0.7f}};
    int n = 0;
    for (const Vec3& c : clouds) {
        const float r = c.z;
        for (int puff = 0; puff < 3; ++puff) {
            // The side puffs sit 1.1 radii out and are three quarters as big, so they overlap the
            // raised middle one. For r = 1 the centres lie at -1.1, 0 and 1.1 with radii 0.75, 1
            // and 0.75.
            const float dx = (static_cast<float>(puff) - 1.0f) * r * 1.1f;
            const float dy = puff == 1 ? r * 0.35f : 0.0f;
            Part(e, root, "Cloud" + std::to_string(++n), Shapes::Sphere(puff == 1 ? r : r * 0.75f, 16, 10),
                 Color::Hex(0xFFFFFF), Vec3(c.x + dx, c.y + dy, Far), Vec3(1.0f, 0.8f, 0.3f));
        }
    }
}

void Hills(eng::Engine& e, eng::SceneObject& root) {
    // Only the caps show: the centres lie far below the table top at y = -5, and the first hill
    // peaks at -10 + 7 = -3.
    const struct {
        float x, y, r;
        uint32_t colour;
    } hills[] = {{-5.0f, -10.0f, 7.0f, 0x7BC67E}, {5.5f, -11.0f, 8.0f, 0x5DAE62}, {0.5f, -12.5f, 8.5f, 0x9AD89A}};
    int n = 0;
    for (const auto& h : hills) {
        ++n;
        // Later hills stand one unit further back, so the first in the table is the nearest.
        // Flattened to 0.2, its front reaches z = 27 - 1.4 = 25.6, which leaves the tree at 25 in
        // front of it.
        Part(e, root, "Hill" + std::to_string(n), Shapes::Sphere(h.r, 28, 14), Color::Hex(h.colour),
             Vec3(h.x, h.y, Far + static_cast<float>(n)), Vec3(1.0f, 1.0f, 0.2f));
    }
    // A tree on the near hill.
    Part(e, root, "TreeTrunk", Shapes::Box(Vec3(0.25f, 1.2f, 0.2f)), Color::Hex(0x8A5A3C), Vec3(-3.2f, -3.1f, Far - 1.0f));
    Part(e, root, "TreeTop", Shapes::Sphere(0.8f, 16, 10), Color::Hex(0x3E8E41), Vec3(-3.2f, -2.1f, Far - 1.0f),
         Vec3(1.0f, 1.0f, 0.3f));
}

void Skyline(eng::Engine& e, eng::SceneObject& root, Color tint) {
    const float heights[] = {4.5f, 7.0f, 3.2f, 8.5f, 5.5f, 2.8f, 6.4f, 4.0f, 7.6f};
    // The towers take their hue from the scene's tint, with its alpha forced to 1 before it is
    // mixed toward the dark tone.
    const Color near = Color::Lerp(tint.WithAlpha(1.0f), Color::Hex(0x2B2B40), 0.45f);
    // The left edge of the next tower, not its centre. Widths cycle through 1.1, 1.35 and 1.6, and
    // the row runs past both sides of the view.
    float x = -6.2f;
    for (int i = 0; i < 9; ++i) {
        const float w = 1.1f + 0.25f * static_cast<float>(i % 3);
        const float h = heights[i];
        // Boxes are placed by their centre, so half the height is added to stand every tower at y
        // = -5, level with the table top. Windows become children of the tower, with wy counted up
        // from its base: a height of 4.5 gives windows at 1.0, 2.1 and 3.2, as 4.3 is over the 3.9
        // limit.
        eng::SceneObject& tower = Part(e, root, "Tower" + std::to_string(i + 1), Shapes::Box(Vec3(w, h, 0.5f)),
                                       i % 2 ? near : Color::Lerp(near, Color::Hex(0x2B2B40), 0.3f),
                                       Vec3(x + w * 0.5f, -5.0f + h * 0.5f, Far));
        // A column of lit windows on every other tower.
        if (i % 2 == 0)
            for (float wy = 1.0f; wy < h - 0.6f; wy += 1.1f)
                Part(e, tower, "Window", Shapes::Box(Vec3(0.22f, 0.35f, 0.1f)), Color::Hex(0xFFE9A8),
                     Vec3(0.0f, -h * 0.5f + wy, -0.3f));
        x += w + 0.15f;
    }
}

void Night(eng::Engine& e, eng::SceneObject& root) {
    // Stars where a small fixed sequence puts them (the same sky every time).
    uint32_t s = 12345u;
    // Unsigned overflow wraps by definition, so the sequence repeats exactly. Dropping the low 8
    // bits leaves 24, which a float holds exactly, and dividing by 2^24 keeps the result in [0,
    // 1).
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 28; ++i) {
        // Each star draws x, then y, then its radius. An added, removed or reordered draw moves
        // the stars that follow.
        const float x = -6.0f + 12.0f * next(), y = -3.0f + 11.0f * next();
        const float r = 0.05f + 0.06f * next();
        Part(e, root, "Star" + std::to_string(i + 1), Shapes::Sphere(r, 8, 6), Color::Hex(0xFFF7D6), Vec3(x, y, Far));
    }
    // The quarter turn about x points the cylinder's round face at the camera.
    Part(e, root, "Moon", Shapes::Cylinder(1.1f, 0.1f, 32), Color::Hex(0xF4F1DE), Vec3(-2.4f, 4.6f, Far), Vec3(1.0f),
         Vec3(90.0f, 0.0f, 0.0f));
}

void Sunset(eng::Engine& e, eng::SceneObject& root) {
    // A flat disc facing the camera, evenly lit, rather than a ball the light would shade.
    Part(e, root, "Sun", Shapes::Cylinder(2.6f, 0.1f, 40), Color::Hex(0xFFC266), Vec3(0.0f, -3.2f, Far + 2.0f),
         Vec3(1.0f), Vec3(90.0f, 0.0f, 0.0f));
    // Bands of cloud across the sun.
    const float bands[] = {-2.0f, -0.9f, 0.4f};
    int n = 0;
    for (float y : bands) {
        ++n;
        // Higher bands are shorter and shift right: widths 6, 4.5 and 3 at x = -0.4, 0 and 0.4.
        // They sit two units nearer than the sun, so they cover it.
        Part(e, root, "Band" + std::to_string(n), Shapes::Box(Vec3(7.5f - 1.5f * static_cast<float>(n), 0.22f, 0.1f)),
             Color::Hex(0xF28C6B), Vec3(0.4f * static_cast<float>(n) - 0.8f, y, Far));
    }
}

void Sea(eng::Engine& e, eng::SceneObject& root) {
    const uint32_t blues[] = {0x3FA7D6, 0x59C3E8, 0x8ADBF2};
    // Strips 0.9 high rise in steps of 0.8, so each overlaps the next by 0.1 and no sky shows
    // between them. The higher ones lie further back.
    for (int i = 0; i < 3; ++i)
        Part(e, root, "Wave" + std::to_string(i + 1), Shapes::Box(Vec3(16.0f, 0.9f, 0.3f)), Color::Hex(blues[i]),
             Vec3(0.0f, -4.6f + 0.8f * static_cast<float>(i), Far + static_cast<float>(i)));
    // A small sail on the horizon.
    Part(e, root, "Hull", Shapes::Box(Vec3(1.0f, 0.25f, 0.2f)), Color::Hex(0x7A4A22), Vec3(2.8f, -2.3f, Far - 1.0f));
    Part(e, root, "Sail", Shapes::Cone(0.45f, 1.2f, 3), Color::Hex(0xFFFFFF), Vec3(2.8f, -1.55f, Far - 1.0f),
         Vec3(1.0f, 1.0f, 0.2f));
}

}  // namespace

void BuildBackdrop(eng::Engine& engine, eng::SceneObject& root, Backdrop backdrop, Color tint) {
    // Leaving before the holder is made keeps a plain sky from adding an empty object; the
    // camera's gradient is then the whole backdrop.
    if (backdrop == Backdrop::Sky) return;
    eng::SceneObject& far = engine.CreateObject("Backdrop", &root);
    switch (backdrop) {
        case Backdrop::Sky: break;
        case Backdrop::Clouds: Clouds(engine, far); break;
        case Backdrop::Hills: Hills(engine, far); break;
        // The skyline alone uses the tint; the other backdrops have fixed colours.
        case Backdrop::Skyline: Skyline(engine, far, tint); break;
        case Backdrop::Night: Night(engine, far); break;
        case Backdrop::Sunset: Sunset(engine, far); break;
        case Backdrop::Sea: Sea(engine, far); break;
    }
}

void BuildTableProps(eng::Engine& engine, eng::SceneObject& root, TableProps props, float tableTop) {
    if (props == TableProps::None) return;
    eng::SceneObject& on = engine.CreateObject("TableProps", &root);
    // The back corners, behind the pile's plane, so the cut pieces fall in front of them; near
    // enough the middle that the narrowest phone (9:21) still shows them whole.
    const float back = 2.2f;
    // The side is also the sign that mirrors x and, for the mug, turns the handle outward.
    for (float side : {-1.0f, 1.0f}) {
        // At 9:21 the view's half width is 8 x 9 / 21, about 3.43. The widest prop, the plant's
        // leaves, reaches 2.75 + 0.6 = 3.35, so there is little room to move or widen a prop.
        const float x = side * 2.75f;
        const std::string at = side < 0.0f ? "Left" : "Right";
        switch (props) {
            case TableProps::None: break;
            case TableProps::Mug:
                Part(engine, on, "Mug" + at, Shapes::Cylinder(0.38f, 0.8f, 20), Color::Hex(side < 0 ? 0xE5484D : 0x5FB8FF),
                     Vec3(x, tableTop + 0.4f, back));
                Part(engine, on, "MugHandle" + at, Shapes::Box(Vec3(0.14f, 0.45f, 0.14f)), Color::Hex(0xFFFFFF),
                     Vec3(x + side * 0.48f, tableTop + 0.42f, back));
                break;
            case TableProps::Plant:
                Part(engine, on, "Pot" + at, Shapes::Cylinder(0.4f, 0.6f, 20), Color::Hex(0xE07A5F), Vec3(x, tableTop + 0.3f, back));
                // Stretched to a half height of 0.72, the leaves start 0.33 above the table and
                // sink into the 0.6 high pot.
                Part(engine, on, "Leaves" + at, Shapes::Sphere(0.6f, 16, 10), Color::Hex(0x3E8E41),
                     Vec3(x, tableTop + 1.05f, back), Vec3(1.0f, 1.2f, 1.0f));
                break;
            case TableProps::Lamp:
                Part(engine, on, "LampBase" + at, Shapes::Cylinder(0.35f, 0.12f, 20), Color::Hex(0x4B5563),
                     Vec3(x, tableTop + 0.06f, back));
                // The pole spans 0.1 to 1.2 above the table, so its foot is sunk slightly into the
                // 0.12 high base.
                Part(engine, on, "LampPole" + at, Shapes::Cylinder(0.06f, 1.1f, 8), Color::Hex(0x4B5563),
                     Vec3(x, tableTop + 0.65f, back));
                Part(engine, on, "LampShade" + at, Shapes::Cone(0.45f, 0.55f, 20), Color::Hex(0xFFE9A8),
                     Vec3(x, tableTop + 1.35f, back));
                break;
            case TableProps::Coins:
                // Three coins on the left and five on the right. Each is 0.1 thick but rises by
                // 0.11, and the thin gap keeps neighbouring faces from coinciding.
                for (int c = 0; c < 5 - (side < 0.0f ? 2 : 0); ++c)
                    Part(engine, on, "Coin" + at + std::to_string(c + 1), Shapes::Cylinder(0.34f, 0.1f, 20),
                         Color::Hex(c % 2 ? 0xF5C542 : 0xE0AE2E), Vec3(x, tableTop + 0.05f + 0.11f * static_cast<float>(c), back));
                break;
        }
    }
}

}  // namespace content
