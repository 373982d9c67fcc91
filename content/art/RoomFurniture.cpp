// The rooms' own furniture, made of rounded boxes, cylinders and spheres.
#include "content/art/RoomFurniture.h"

#include <cmath>

#include "content/art/Models.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"

namespace content::RoomFurniture {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Builds furniture from five unit-sized meshes, each stretched, turned and coloured into place as
// a named part under the root the caller made. Every builder goes through one helper that adds a
// part, taking its mesh from a single set created on first use. Glass, screens and similar parts
// then have lighting turned off on their material. Flat layers are stepped slightly in height, or
// toward -z on upright pieces, so the upper one shows. The seating pair borrows the shared chair
// model instead of building its own.
struct Meshes {
    eng::MeshPtr box = eng::Shapes::Box(Vec3(1.0f));
    // The rounding is stretched with the part: a radius of 0.12 on a plate scaled to 0.04 in
    // height becomes about 0.005 vertically, so thin plates keep nearly flat edges.
    eng::MeshPtr rounded = eng::Shapes::RoundedBox(Vec3(1.0f), 0.12f, 3);
    // Radius 0.5 and height 1 let a part's scale read directly as diameter, height, diameter.
    eng::MeshPtr cylinder = eng::Shapes::Cylinder(0.5f, 1.0f, 24);
    eng::MeshPtr sphere = eng::Shapes::Sphere(0.5f, 16, 10);
    eng::MeshPtr cone = eng::Shapes::Cone(0.5f, 1.0f, 20);
};

const Meshes& M() {
    // A function-local static is built on the first call, so no mesh is made before a builder
    // runs, and the returned reference stays valid until the program exits.
    static const Meshes meshes;
    return meshes;
}

// Returns the new part so a call can be wrapped in Glow. The scale is the part's final size,
// because the meshes measure one unit.
eng::SceneObject& Part(eng::Engine& e, eng::SceneObject& p, const char* name, const eng::MeshPtr& mesh, Color c,
                       Vec3 at, Vec3 scale, Vec3 euler = Vec3(0.0f)) {
    return eng::AddPart(e, p, name, mesh, eng::ColorMaterial(c), at, scale, euler);
}

// Parts that glow (glass, screens) ignore the light.
void Glow(eng::SceneObject& part) {
    // A part without a renderer is left as it is.
    if (auto* r = part.GetComponent<eng::MeshRenderer>()) r->Material()->lit = false;
}

}  // namespace

// The tops rise in small steps: border 0.04, rug 0.05, stripe 0.0545, which keeps the surfaces
// from sharing a plane. Both sides of size must exceed 0.35, and x must exceed 0.9, or the rug or
// stripe gets a zero or negative scale.
void Carpet(eng::Engine& e, eng::SceneObject& p, Vec2 size, Color main, Color border) {
    Part(e, p, "Border", M().rounded, border, {0, 0.02f, 0}, {size.x, 0.04f, size.y});
    Part(e, p, "Rug", M().rounded, main, {0, 0.03f, 0}, {size.x - 0.35f, 0.04f, size.y - 0.35f});
    Part(e, p, "Stripe", M().box, border, {0, 0.052f, 0}, {size.x - 0.9f, 0.005f, 0.12f});
}

// Cylinder scales are diameters, hence the doubled radius. With radius 1 the rug is 1.7 across
// inside a ring of 2, leaving a band 0.15 wide.
void RoundCarpet(eng::Engine& e, eng::SceneObject& p, float radius, Color main, Color ring) {
    Part(e, p, "Ring", M().cylinder, ring, {0, 0.02f, 0}, {radius * 2.0f, 0.04f, radius * 2.0f});
    Part(e, p, "Rug", M().cylinder, main, {0, 0.03f, 0}, {radius * 1.7f, 0.04f, radius * 1.7f});
    Part(e, p, "Centre", M().cylinder, ring, {0, 0.035f, 0}, {radius * 0.6f, 0.04f, radius * 0.6f});
}

// Depth is layered from the wall at z = 0: the frame's front is at -0.10, the glass at -0.12 and
// the bars at -0.145. Moving one layer means checking the next.
void Window(eng::Engine& e, eng::SceneObject& p, Vec2 size, Color frame) {
    Part(e, p, "Frame", M().rounded, frame, {0, 0, -0.05f}, {size.x + 0.2f, size.y + 0.2f, 0.1f});
    Glow(Part(e, p, "Glass", M().box, Color::Hex(0xBFE6FF), {0, 0, -0.11f}, {size.x, size.y, 0.02f}));
    Part(e, p, "Bar", M().box, frame, {0, 0, -0.13f}, {0.08f, size.y, 0.03f});
    Part(e, p, "Cross", M().box, frame, {0, 0, -0.13f}, {size.x, 0.08f, 0.03f});
    Part(e, p, "Sill", M().rounded, frame, {0, -size.y * 0.5f - 0.12f, -0.16f}, {size.x + 0.5f, 0.1f, 0.3f});
}

void Curtains(eng::Engine& e, eng::SceneObject& p, Vec2 size, Color cloth, Color frame) {
    Window(e, p, size, frame);
    // The turn about z lays the cylinder along x, so its y scale is the rod's length.
    Part(e, p, "Rod", M().cylinder, Color::Hex(0x8A6A4F), {0, size.y * 0.5f + 0.3f, -0.3f},
         {0.07f, size.x + 1.4f, 0.07f}, {0, 0, 90});
    for (int side = 0; side < 2; ++side) {
        // For a window 2 wide the curtains are centred at 1.15 and 0.6 wide, so each covers the
        // outer 0.15 of the glass.
        const float x = (side ? 1.0f : -1.0f) * (size.x * 0.5f + 0.15f);
        Part(e, p, side ? "CurtainRight" : "CurtainLeft", M().rounded, cloth, {x, 0.05f, -0.3f},
             {0.6f, size.y + 0.6f, 0.14f});
        Part(e, p, "Tie", M().box, Color::Lerp(cloth, Color::White(), 0.5f), {x, -0.1f, -0.38f}, {0.62f, 0.08f, 0.04f});
    }
}

void Picture(eng::Engine& e, eng::SceneObject& p, Vec2 size, Color frame, Color sky, Color hills) {
    Part(e, p, "Frame", M().rounded, frame, {0, 0, -0.04f}, {size.x + 0.16f, size.y + 0.16f, 0.08f});
    Glow(Part(e, p, "Sky", M().box, sky, {0, 0, -0.085f}, {size.x, size.y, 0.01f}));
    Glow(Part(e, p, "Hill", M().sphere, hills, {-size.x * 0.18f, -size.y * 0.5f, -0.09f}, {size.x * 0.8f, size.y * 0.8f, 0.01f}));
    // Both extents come from size.y, so the sun stays round whatever the picture's proportions.
    Glow(Part(e, p, "Sun", M().sphere, Color::Hex(0xFFD54A), {size.x * 0.25f, size.y * 0.2f, -0.095f},
              {size.y * 0.25f, size.y * 0.25f, 0.01f}));
}

void WallClock(eng::Engine& e, eng::SceneObject& p, float radius, Color rim) {
    const Vec3 flat(0, 0, 0);
    // Turning the cylinder 90 degrees about x points its axis out of the wall, so the y scale
    // becomes depth.
    Part(e, p, "Rim", M().cylinder, rim, {0, 0, -0.06f}, {radius * 2.0f, 0.12f, radius * 2.0f}, {90, 0, 0});
    Glow(Part(e, p, "Face", M().cylinder, Color::White(), {0, 0, -0.1f}, {radius * 1.7f, 0.04f, radius * 1.7f}, {90, 0, 0}));
    for (int i = 0; i < 12; i += 3) {
        // The factor is 30 degrees in radians, one hour. Sine gives x and cosine gives y, so 0 is
        // at the top and 3 lies toward +x.
        const float a = static_cast<float>(i) * 0.5235988f;
        Part(e, p, "Mark", M().box, Color::Hex(0x1F2937), {std::sin(a) * radius * 0.7f, std::cos(a) * radius * 0.7f, -0.13f},
             {0.06f, 0.06f, 0.02f});
    }
    // A box turns about its own middle, so each hand is shifted by roughly half its length along
    // its direction, which brings the inner end near the clock's centre.
    Part(e, p, "HourHand", M().box, Color::Hex(0x1F2937), {0.1f * radius, 0.15f * radius, -0.14f},
         {0.05f, radius * 0.45f, 0.02f}, {0, 0, -35});
    Part(e, p, "MinuteHand", M().box, Color::Hex(0xE5484D), {-0.18f * radius, 0.2f * radius, -0.15f},
         {0.04f, radius * 0.65f, 0.02f}, {0, 0, 40});
    (void)flat;
}

// The screen and the pale window on it each sit a little closer to -z than the layer behind, so
// they stay visible from the front.
void Computer(eng::Engine& e, eng::SceneObject& p, Color body) {
    Part(e, p, "Foot", M().rounded, body, {0, 0.03f, 0.1f}, {0.35f, 0.05f, 0.25f});
    Part(e, p, "Neck", M().box, body, {0, 0.2f, 0.12f}, {0.08f, 0.3f, 0.05f});
    Part(e, p, "Monitor", M().rounded, body, {0, 0.52f, 0.08f}, {0.95f, 0.6f, 0.07f});
    Glow(Part(e, p, "Screen", M().box, Color::Hex(0x5FB8FF), {0, 0.53f, 0.035f}, {0.84f, 0.5f, 0.01f}));
    Glow(Part(e, p, "Window", M().box, Color::Hex(0xE8F7FF), {-0.12f, 0.58f, 0.028f}, {0.4f, 0.26f, 0.01f}));
    Part(e, p, "Keyboard", M().rounded, Color::Hex(0xE5E7EB), {0, 0.025f, -0.28f}, {0.8f, 0.04f, 0.26f});
}

void DeskLamp(eng::Engine& e, eng::SceneObject& p, Color shade, Color stand) {
    Part(e, p, "Foot", M().cylinder, stand, {0, 0.02f, 0}, {0.3f, 0.04f, 0.3f});
    Part(e, p, "Arm", M().cylinder, stand, {0.05f, 0.25f, 0}, {0.05f, 0.5f, 0.05f}, {0, 0, -15});
    // Tilting about x carries this upper arm forward, toward the shade at -z.
    Part(e, p, "Arm2", M().cylinder, stand, {0.05f, 0.55f, -0.08f}, {0.05f, 0.35f, 0.05f}, {-50, 0, 10});
    eng::SceneObject& s = Part(e, p, "Shade", M().cone, shade, {0.02f, 0.62f, -0.22f}, {0.3f, 0.25f, 0.3f}, {-30, 0, 0});
    Glow(s);
    Glow(Part(e, p, "Bulb", M().sphere, Color::Hex(0xFFF3B0), {0.02f, 0.54f, -0.27f}, {0.12f, 0.12f, 0.12f}));
}

void Books(eng::Engine& e, eng::SceneObject& p, int boards) {
    static constexpr uint32_t colours[] = {0xE5484D, 0x5FB8FF, 0xFFD54A, 0x34C759, 0xA78BFA, 0xFF9F43};
    // Counts books across all boards. Six fit on each, so sizes and colours repeat per board while
    // the tilt moves: books 4, 9 and 14 lean, which are positions 4, 3 and 2 of their boards.
    int n = 0;
    for (int b = 0; b < boards; ++b) {
        float x = -0.48f;
        const float y = 0.075f + static_cast<float>(b) * 0.5f;
        for (int i = 0; i < 6 && x < 0.4f; ++i, ++n) {
            // Widths cycle through 0.10, 0.14 and 0.18. The sixth book starts at x = 0.33 and ends
            // at 0.51.
            const float w = 0.1f + 0.04f * static_cast<float>((n * 7) % 3);
            const float h = 0.3f + 0.05f * static_cast<float>((n * 5) % 3);
            Part(e, p, "Book", M().rounded, Color::Hex(colours[n % 6]), {x + w * 0.5f, y + h * 0.5f, 0}, {w, h, 0.3f},
                 {0, 0, (n % 5 == 4) ? 12.0f : 0.0f});
            x += w + 0.03f;
        }
    }
}

// The gap is measured between the chairs' origins: 2 puts them at -1 and 1. The table keeps its
// 0.8 diameter, so the gap has to leave room for it.
void ChairPair(eng::Engine& e, eng::SceneObject& p, float gap, Color seat, Color legs) {
    for (int side = 0; side < 2; ++side) {
        // Each chair gets its own root, so one rotation turns all of its parts together.
        eng::SceneObject& chair = e.CreateObject(side ? "ChairRight" : "ChairLeft", &p);
        chair.SetLocalPosition(Vec3((side ? 0.5f : -0.5f) * gap, 0, 0));
        // Each faces the other: a chair's front is -z.
        chair.SetLocalRotation(eng::EulerDegrees(0.0f, side ? 90.0f : -90.0f, 0.0f));
        Models::Chair(e, chair, seat, legs);
    }
    Part(e, p, "LittleTable", M().cylinder, Color::Hex(0xC8A27A), {0, 0.6f, 0}, {0.8f, 0.06f, 0.8f});
    Part(e, p, "TableLeg", M().cylinder, Color::Hex(0x8A6A4F), {0, 0.3f, 0}, {0.08f, 0.6f, 0.08f});
}

}  // namespace content::RoomFurniture
