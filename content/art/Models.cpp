// Furniture, the knife and the character, each a handful of shaped parts with two or three
// colours. Meshes are shared between all models (one rounded box mesh, scaled per part).
#include "content/art/Models.h"

#include "content/kit/Palette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"

namespace content::Models {
namespace {

using eng::AddPart;
using eng::Color;
using eng::ColorMaterial;
using eng::Engine;
using eng::MeshPtr;
using eng::MeshRenderer;
using eng::SceneObject;
using eng::Vec3;
namespace Shapes = eng::Shapes;

// Shared unit meshes: every part scales one of these.
struct UnitMeshes {
    MeshPtr box = Shapes::Box();
    // Uneven scaling stretches the corners too: on a part 2.2 wide and 0.45 high they are much
    // longer than they are tall.
    MeshPtr rounded = Shapes::RoundedBox(Vec3(1.0f), 0.12f, 3);
    MeshPtr cylinder = Shapes::Cylinder(0.5f, 1.0f, 18);
    MeshPtr sphere = Shapes::Sphere(0.5f, 18, 10);
    MeshPtr cone = Shapes::Cone(0.5f, 1.0f, 18);
    MeshPtr capsule = Shapes::Capsule(0.5f, 2.0f, 16, 6);
};
const UnitMeshes& Unit() {
    // Built on first use and then shared, so a change to one of these meshes shows in every model
    // that scales it.
    static const UnitMeshes meshes;
    return meshes;
}

SceneObject& Part(Engine& e, SceneObject& parent, const char* name, const MeshPtr& mesh, Color c, Vec3 pos, Vec3 scale,
                  Vec3 euler = Vec3(0.0f)) {
    SceneObject& o = AddPart(e, parent, name, mesh, ColorMaterial(c), pos, scale, euler);
    // Relies on AddPart giving the object a MeshRenderer. Parts made by calling AddPart directly,
    // such as the knife and the eyes, keep the renderer's default instead.
    o.GetComponent<MeshRenderer>()->castBlobShadow = true;
    return o;
}

}  // namespace

void Couch(Engine& e, SceneObject& p, Color fabric, Color cushions) {
    const auto& u = Unit();
    Part(e, p, "Base", u.rounded, fabric, {0, 0.3f, 0}, {2.2f, 0.45f, 0.95f});
    // The back is on the +z side, so the couch faces -z, as do the chair and the TV.
    Part(e, p, "Back", u.rounded, fabric, {0, 0.8f, 0.38f}, {2.2f, 0.75f, 0.25f});
    Part(e, p, "ArmLeft", u.rounded, fabric, {-1.05f, 0.6f, 0}, {0.28f, 0.6f, 0.95f});
    Part(e, p, "ArmRight", u.rounded, fabric, {1.05f, 0.6f, 0}, {0.28f, 0.6f, 0.95f});
    // The cushions' undersides are at 0.5 and the base's top is at 0.525, so they sink in slightly
    // and leave no gap.
    Part(e, p, "CushionLeft", u.rounded, cushions, {-0.45f, 0.6f, -0.05f}, {0.85f, 0.2f, 0.75f});
    Part(e, p, "CushionRight", u.rounded, cushions, {0.45f, 0.6f, -0.05f}, {0.85f, 0.2f, 0.75f});
}

void Table(Engine& e, SceneObject& p, Color top, Color legs) {
    const auto& u = Unit();
    Part(e, p, "Top", u.rounded, top, {0, 0.75f, 0}, {1.6f, 0.1f, 0.9f});
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side in x and the high bit the side in z, so 0 to 3 visit
        // each corner once. The legs run from the floor to 0.7, the underside of the top.
        float x = (i % 2 ? 0.68f : -0.68f), z = (i / 2 ? 0.35f : -0.35f);
        Part(e, p, "Leg", u.cylinder, legs, {x, 0.35f, z}, {0.09f, 0.7f, 0.09f});
    }
}

void Chair(Engine& e, SceneObject& p, Color seat, Color legs) {
    const auto& u = Unit();
    Part(e, p, "Seat", u.rounded, seat, {0, 0.45f, 0}, {0.5f, 0.08f, 0.5f});
    Part(e, p, "Back", u.rounded, seat, {0, 0.8f, 0.22f}, {0.5f, 0.6f, 0.07f});
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 ? 0.2f : -0.2f), z = (i / 2 ? 0.2f : -0.2f);
        // Legs reach 0.42 and the seat starts at 0.41, so they join without a gap.
        Part(e, p, "Leg", u.cylinder, legs, {x, 0.21f, z}, {0.06f, 0.42f, 0.06f});
    }
}

void Lamp(Engine& e, SceneObject& p, Color shade, Color stand) {
    const auto& u = Unit();
    Part(e, p, "Foot", u.cylinder, stand, {0, 0.03f, 0}, {0.4f, 0.06f, 0.4f});
    // The pole runs from 0.05, just inside the foot, up to 1.35, where the shade hides its end.
    Part(e, p, "Pole", u.cylinder, stand, {0, 0.7f, 0}, {0.06f, 1.3f, 0.06f});
    SceneObject& s = Part(e, p, "Shade", u.cone, shade, {0, 1.45f, 0}, {0.6f, 0.45f, 0.6f});
    // The shade glows: it ignores the light and adds a little of its own colour.
    auto m = s.GetComponent<MeshRenderer>()->Material();
    m->lit = false;
}

void Plant(Engine& e, SceneObject& p, Color leaves, Color pot) {
    const auto& u = Unit();
    Part(e, p, "Pot", u.cylinder, pot, {0, 0.2f, 0}, {0.4f, 0.4f, 0.4f});
    Part(e, p, "Leaves", u.sphere, leaves, {0, 0.65f, 0}, {0.6f, 0.6f, 0.6f});
    // The upper ball is 15 percent lighter and off centre, and overlaps the lower one, so the two
    // read as separate clumps.
    Part(e, p, "LeavesTop", u.sphere, Color::Lerp(leaves, Color::White(), 0.15f), {0.08f, 0.95f, 0.05f}, {0.38f, 0.38f, 0.38f});
}

void Tv(Engine& e, SceneObject& p, Color body, Color stand) {
    const auto& u = Unit();
    Part(e, p, "Stand", u.rounded, stand, {0, 0.25f, 0}, {1.4f, 0.5f, 0.5f});
    Part(e, p, "Body", u.rounded, body, {0, 0.95f, 0}, {1.3f, 0.75f, 0.08f});
    // The body's front is at z -0.04 and the screen spans -0.05 to -0.04, so its face stands 0.01
    // proud and doesn't flicker against the body.
    SceneObject& screen = Part(e, p, "Screen", u.box, Palette::Dark, {0, 0.95f, -0.045f}, {1.18f, 0.64f, 0.01f});
    // Must come after Part, which turns the shadow on. The larger body behind already casts one.
    screen.GetComponent<MeshRenderer>()->castBlobShadow = false;
}

void Bed(Engine& e, SceneObject& p, Color frame, Color sheet) {
    const auto& u = Unit();
    Part(e, p, "Frame", u.rounded, frame, {0, 0.2f, 0}, {1.5f, 0.35f, 2.1f});
    // Each layer of the bed starts a little below the top of the one under it: the frame ends at
    // 0.375 and the mattress begins at 0.35.
    Part(e, p, "Mattress", u.rounded, sheet, {0, 0.45f, 0}, {1.4f, 0.2f, 2.0f});
    Part(e, p, "Pillow", u.rounded, Color::White(), {0, 0.6f, 0.75f}, {0.9f, 0.14f, 0.35f});
    Part(e, p, "Head", u.rounded, frame, {0, 0.6f, 1.02f}, {1.5f, 0.9f, 0.1f});
}

void Shelf(Engine& e, SceneObject& p, Color wood) {
    const auto& u = Unit();
    Part(e, p, "SideLeft", u.box, wood, {-0.55f, 0.8f, 0}, {0.06f, 1.6f, 0.4f});
    Part(e, p, "SideRight", u.box, wood, {0.55f, 0.8f, 0}, {0.06f, 1.6f, 0.4f});
    // Boards sit at 0.05, 0.55, 1.05 and 1.55, within the 1.6 high sides, and their ends reach the
    // middle of each side panel.
    for (int i = 0; i < 4; ++i) Part(e, p, "Board", u.box, wood, {0, 0.05f + i * 0.5f, 0}, {1.1f, 0.05f, 0.4f});
}

void Knife(Engine& e, SceneObject& p) {
    const auto& u = Unit();
    // The knife lies along x with its point toward +x: the handle ends at -0.15, where the guard
    // starts, and the guard ends at -0.11, where the blade starts.
    AddPart(e, p, "Handle", u.rounded, ColorMaterial(Color::Hex(0x3B2A20)), {-0.35f, 0, 0}, {0.4f, 0.1f, 0.07f});
    AddPart(e, p, "Guard", u.box, ColorMaterial(Color::Hex(0x9CA3AF)), {-0.13f, 0, 0}, {0.04f, 0.16f, 0.09f});
    // Blade and tip use this one material, so a later change to it affects both.
    auto steel = ColorMaterial(Color::Hex(0xE5E7EB));
    steel->emission = Color(0.08f, 0.08f, 0.1f, 0);
    AddPart(e, p, "Blade", u.box, steel, {0.2f, -0.01f, 0}, {0.62f, 0.13f, 0.02f});
    // The turn of -90 about z points the cone along +x. Scale applies before the turn, so 0.12
    // becomes its length and 0.13 its width, which matches the blade's height.
    AddPart(e, p, "Tip", u.cone, steel, {0.56f, -0.01f, 0}, {0.13f, 0.12f, 0.02f}, {0, 0, -90});
}

void Character(Engine& e, SceneObject& p, Color body, Color head) {
    const auto& u = Unit();
    // Torso and head hang from this extra object, so moving it moves the whole figure and leaves p
    // in place.
    SceneObject& b = e.CreateObject("Body", &p);
    Part(e, b, "Torso", u.capsule, body, {0, 0.6f, 0}, {0.7f, 0.55f, 0.6f});
    SceneObject& h = Part(e, b, "Head", u.sphere, head, {0, 1.45f, 0}, {0.62f, 0.62f, 0.62f});
    auto eye = ColorMaterial(Palette::Dark);
    // The eyes are children of the scaled head, so these numbers are in head sizes: z 0.42 is
    // about 0.26 from the centre of a 0.62 head, just breaking the surface. They sit on +z, so the
    // character faces the opposite way to the couch.
    AddPart(e, h, "EyeLeft", u.sphere, eye, {-0.17f, 0.08f, 0.42f}, {0.14f, 0.2f, 0.1f});
    AddPart(e, h, "EyeRight", u.sphere, eye, {0.17f, 0.08f, 0.42f}, {0.14f, 0.2f, 0.1f});
}

}  // namespace content::Models
