// The tax note (red, "TAX" in white) with its cut halves and a red burst, and the bomb
// (near-black with a red band and a fuse spark) with its orange fireball. What cutting them
// does lives in their components, Tax and Bomb.
#include "content/runner/HazardTemplates.h"

#include "content/art/NoteFaces.h"
#include "content/kit/PhysicsLayers.h"
#include "content/runner/MoneyTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Shapes.h"
#include "game/frame/Tags.h"
#include "game/runner/Bomb.h"
#include "game/runner/Tax.h"

namespace content {
namespace {

// Masses that make the default launch (650 x 0.02 s = 13) carry each hazard about as high as
// the banknotes fly.
constexpr float TaxMass = 0.8f;
constexpr float BombMass = 0.85f;
// Light halves, so the cut's small push throws them clearly apart.
constexpr float TaxHalfMass = 0.1f;

eng::MaterialPtr TaxMaterial() {
    auto material = eng::TexturedMaterial(NoteFaces::TaxNote());
    material->name = "TaxNote";
    material->lit = false;           // reads the same everywhere on screen, as the notes do
    // One-sided: the tax note's meshes carry a back face of their own that is not mirrored.
    material->blend = eng::BlendMode::Transparent;   // the rounded corners
    return material;
}

// One half of the cut tax note: "<side>" holding "Banknote", whose origin sits in the middle of
// its half so the cut's push drives the two halves apart. No collider: the halves fall through
// everything and are gone 3 s after the cut. The material comes from the cut note.
void TaxHalf(eng::Engine& engine, eng::SceneObject& root, const char* side, int part) {
    eng::SceneObject& holder = engine.CreateObject(side, &root);
    holder.SetLocalRotation(CutPieceTurn());
    const eng::Vec2 size(NoteSize::Width, NoteSize::Height);
    const float offset = (part == 0 ? -0.25f : 0.25f) * size.x;
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->Append(*eng::Shapes::TwoSidedQuadHalf(size, part), eng::TranslationMatrix(eng::Vec3(-offset, 0.0f, 0.0f)));
    eng::SceneObject& piece = eng::AddPart(engine, holder, "Banknote", mesh, nullptr, eng::Vec3(offset, 0.0f, 0.0f));
    auto& body = piece.AddComponent<eng::Rigidbody>();
    body.SetMass(TaxHalfMass);
    body.SetDrag(0.3f);
}

// Red paper bits where the tax note was cut: the cut cost money.
void TaxBurst(eng::Engine& engine, eng::SceneObject& root) {
    eng::SceneObject& burst = engine.CreateObject("TaxCut", &root);
    burst.AddComponent<eng::ParticleEffect>().settings = {
        .burstCount = 22, .duration = 0.1f, .playOnStart = true, .speedMin = 2.0f, .speedMax = 5.5f,
        .lifetimeMin = 0.3f, .lifetimeMax = 0.45f, .sizeStart = 0.26f, .colorA = eng::Color::Hex(0xE5484D),
        .colorB = eng::Color::Hex(0xFFFFFF), .colorEnd = eng::Color::Hex(0x9B1C20, 0.0f),
        .gravity = eng::Vec3(0.0f, -6.0f, 0.0f), .blend = eng::BlendMode::Transparent, .seed = 31};
}

eng::SceneObject& TaxSliced(eng::Engine& engine) {
    eng::SceneObject& root = engine.CreateTemplate("TaxSliced");
    TaxHalf(engine, root, "LeftBanknote", 0);
    TaxHalf(engine, root, "RightBanknote", 1);
    TaxBurst(engine, root);
    return root;
}

eng::SceneObject& Tax(eng::Engine& engine, eng::SceneObject& sliced) {
    eng::SceneObject& tax = engine.CreateTemplate("TaxMoney");
    tax.SetTag(game::Tags::Tax);
    tax.AddComponent<eng::Rigidbody>().SetMass(TaxMass);
    auto& box = tax.AddComponent<eng::BoxCollider>();
    box.SetTrigger(true);
    box.SetLayer(PhysicsLayers::Note);
    box.SetSize(eng::Vec3(NoteSize::Width, NoteSize::Height, 0.6f));
    // The note's look is its own renderer: the cut hands its material to the halves.
    tax.AddComponent<eng::MeshRenderer>(eng::Shapes::TwoSidedQuad(eng::Vec2(NoteSize::Width, NoteSize::Height)), TaxMaterial());
    tax.AddComponent<game::Tax>().moneySlicedTemplate = &sliced;
    return tax;
}

// The bomb's look as one mesh, so hiding the bomb's one renderer hides all of it: a near-black
// ball, a red band round its middle, a dark cap and the fuse. Each part samples one colour cell
// of a small strip texture.
eng::MeshPtr BombMesh(std::shared_ptr<eng::Image>& strip) {
    const uint32_t colours[] = {0x2B2B2B, 0xE5484D, 0x4A4A4A, 0x8B6B4A};
    constexpr int cells = 4;
    strip = std::make_shared<eng::Image>(cells, 1);
    for (int i = 0; i < cells; ++i) strip->SetPixel(i, 0, eng::Color::Hex(colours[i]).ToRgba8());
    strip->MarkChanged();

    auto mesh = std::make_shared<eng::Mesh>();
    auto add = [&](const eng::MeshPtr& part, int cell, eng::Vec3 at, eng::Vec3 eulerDegrees) {
        const std::size_t first = mesh->vertices.size();
        const eng::Mat4 m = eng::TranslationMatrix(at) *
                            eng::RotationMatrix(eng::EulerDegrees(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
        mesh->Append(*part, m);
        const eng::Vec2 uv((float(cell) + 0.5f) / float(cells), 0.5f);
        for (std::size_t v = first; v < mesh->vertices.size(); ++v) mesh->vertices[v].uv = uv;
    };
    add(eng::Shapes::Sphere(0.6f, 24, 14), 0, eng::Vec3(0.0f), eng::Vec3(0.0f));
    // Tilted toward the camera so the band reads as wrapping round the ball.
    add(eng::Shapes::Cylinder(0.615f, 0.2f, 28), 1, eng::Vec3(0.0f), eng::Vec3(-18.0f, 0.0f, 12.0f));
    add(eng::Shapes::Cylinder(0.2f, 0.16f), 2, eng::Vec3(0.0f, 0.6f, 0.0f), eng::Vec3(0.0f));
    add(eng::Shapes::Cylinder(0.05f, 0.3f, 8), 3, eng::Vec3(0.0f, 0.8f, 0.0f), eng::Vec3(0.0f, 0.0f, -12.0f));
    mesh->MarkChanged();
    return mesh;
}

void FuseSpark(eng::Engine& engine, eng::SceneObject& bomb) {
    eng::SceneObject& spark = engine.CreateObject("Spark", &bomb);
    spark.SetLocalPosition(eng::Vec3(0.03f, 0.96f, -0.05f));
    spark.AddComponent<eng::ParticleEffect>().settings = {
        .burstCount = 4, .emissionRate = 40.0f, .duration = 1.0f, .loop = true, .playOnStart = true,
        .speedMin = 0.5f, .speedMax = 1.5f, .lifetimeMin = 0.15f, .lifetimeMax = 0.3f, .sizeStart = 0.25f,
        .colorA = eng::Color::Hex(0xFFF3A0), .colorB = eng::Color::Hex(0xFF9A2E), .gravity = eng::Vec3(0.0f)};
}

// The orange fireball: a quick dense burst that swells, rises a little and fades to red.
void Fireball(eng::Engine& engine, eng::SceneObject& bomb) {
    eng::SceneObject& fire = engine.CreateObject(game::Bomb::FireballName, &bomb);
    // Blended, not added: it reads as orange on the light sky, where additive would wash out.
    fire.AddComponent<eng::ParticleEffect>().settings = {
        .burstCount = 80, .duration = 0.12f, .speedMin = 1.0f, .speedMax = 6.5f, .lifetimeMin = 0.3f,
        .lifetimeMax = 0.55f, .sizeStart = 1.2f, .sizeEnd = 0.35f, .colorA = eng::Color::Hex(0xFFD25A),
        .colorB = eng::Color::Hex(0xFF6A1A), .colorEnd = eng::Color::Hex(0xC0301A, 0.0f),
        .gravity = eng::Vec3(0.0f, 3.0f, 0.0f), .drag = 2.5f, .shapeRadius = 0.4f,
        .blend = eng::BlendMode::Transparent, .seed = 47};

    // Played with the fireball: a white flash, a shock ring that races out and a spray of dark
    // debris, so the blast reads as an explosion at a glance.
    eng::ParticleEffect& flash = engine.CreateObject("Flash", &fire).AddComponent<eng::ParticleEffect>();
    flash.settings = eng::ParticleSettings{
        .burstCount = 3, .duration = 0.05f, .speedMin = 0.0f, .speedMax = 0.2f, .lifetimeMin = 0.1f,
        .lifetimeMax = 0.14f, .sizeStart = 3.2f, .sizeEnd = 5.0f, .colorA = eng::Color::Hex(0xFFFBE8),
        .colorB = eng::Color::Hex(0xFFE9A8), .colorEnd = eng::Color::Hex(0xFFD25A, 0.0f), .gravity = eng::Vec3(0.0f),
        .blend = eng::BlendMode::Transparent, .texture = nullptr, .seed = 48};
    // Particles all at one speed: seen face on, the shell they make is densest at its edge.
    eng::ParticleEffect& ring = engine.CreateObject("Ring", &fire).AddComponent<eng::ParticleEffect>();
    ring.settings = eng::ParticleSettings{
        .burstCount = 90, .duration = 0.05f, .speedMin = 11.0f, .speedMax = 11.0f, .lifetimeMin = 0.22f,
        .lifetimeMax = 0.26f, .sizeStart = 0.45f, .sizeEnd = 0.15f, .colorA = eng::Color::Hex(0xFFFFFF),
        .colorB = eng::Color::Hex(0xFFD25A), .colorEnd = eng::Color::Hex(0xFF6A1A, 0.0f), .gravity = eng::Vec3(0.0f),
        .drag = 3.0f, .blend = eng::BlendMode::Transparent, .texture = nullptr, .seed = 49};
    eng::ParticleEffect& debris = engine.CreateObject("Debris", &fire).AddComponent<eng::ParticleEffect>();
    debris.settings = eng::ParticleSettings{
        .burstCount = 28, .duration = 0.05f, .speedMin = 4.0f, .speedMax = 10.0f, .lifetimeMin = 0.55f,
        .lifetimeMax = 0.85f, .sizeStart = 0.26f, .sizeEnd = 0.18f, .colorA = eng::Color::Hex(0x2B2B2B),
        .colorB = eng::Color::Hex(0xE5484D), .colorEnd = eng::Color::Hex(0x2B2B2B, 0.0f),
        .gravity = eng::Vec3(0.0f, -14.0f, 0.0f), .blend = eng::BlendMode::Transparent, .texture = nullptr, .seed = 50};
}

eng::SceneObject& Bomb(eng::Engine& engine) {
    eng::SceneObject& bomb = engine.CreateTemplate("Bomb");
    bomb.SetTag(game::Tags::Bomb);
    bomb.AddComponent<eng::Rigidbody>().SetMass(BombMass);
    auto& sphere = bomb.AddComponent<eng::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetLayer(PhysicsLayers::Note);
    sphere.SetRadius(0.65f);
    std::shared_ptr<eng::Image> strip;
    eng::MeshPtr mesh = BombMesh(strip);
    bomb.AddComponent<eng::MeshRenderer>(mesh, eng::TexturedMaterial(strip));
    bomb.AddComponent<game::Bomb>();
    FuseSpark(engine, bomb);
    Fireball(engine, bomb);
    return bomb;
}

}  // namespace

HazardTemplates BuildHazardTemplates(eng::Engine& engine) {
    HazardTemplates t;
    t.taxSliced = &TaxSliced(engine);
    t.tax = &Tax(engine, *t.taxSliced);
    t.bomb = &Bomb(engine);
    return t;
}

}  // namespace content
