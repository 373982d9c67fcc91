// The tax note (red, "TAX" in white) with its cut halves and a red burst, and the bomb
// (near-black with a red band and a fuse spark) with its orange fireball. What cutting them
// does lives in their components, Tax and Bomb.
#include "content/runner/HazardTemplates.h"

#include "content/art/NoteFaces.h"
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
    eng::ParticleSettings& s = burst.AddComponent<eng::ParticleEffect>().settings;
    s.playOnStart = true;
    s.burstCount = 22;
    s.duration = 0.1f;
    s.speedMin = 2.0f;
    s.speedMax = 5.5f;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.45f;
    s.sizeStart = 0.26f;
    s.colorA = eng::Color::Hex(0xE5484D);
    s.colorB = eng::Color::Hex(0xFFFFFF);
    s.colorEnd = eng::Color::Hex(0x9B1C20, 0.0f);
    s.gravity = eng::Vec3(0.0f, -6.0f, 0.0f);
    s.blend = eng::BlendMode::Transparent;
    s.seed = 31;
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
    eng::ParticleSettings& s = spark.AddComponent<eng::ParticleEffect>().settings;
    s.burstCount = 4;
    s.emissionRate = 40.0f;
    s.duration = 1.0f;
    s.loop = true;
    s.playOnStart = true;
    s.speedMin = 0.5f;
    s.speedMax = 1.5f;
    s.lifetimeMin = 0.15f;
    s.lifetimeMax = 0.3f;
    s.sizeStart = 0.25f;
    s.colorA = eng::Color::Hex(0xFFF3A0);
    s.colorB = eng::Color::Hex(0xFF9A2E);
    s.gravity = eng::Vec3(0.0f);
}

// The orange fireball: a quick dense burst that swells, rises a little and fades to red.
void Fireball(eng::Engine& engine, eng::SceneObject& bomb) {
    eng::SceneObject& fire = engine.CreateObject(game::Bomb::FireballName, &bomb);
    eng::ParticleSettings& s = fire.AddComponent<eng::ParticleEffect>().settings;
    s.burstCount = 80;
    s.duration = 0.12f;
    s.speedMin = 1.0f;
    s.speedMax = 6.5f;
    s.drag = 2.5f;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.55f;
    s.sizeStart = 1.2f;
    s.sizeEnd = 0.35f;
    s.shapeRadius = 0.4f;
    s.colorA = eng::Color::Hex(0xFFD25A);
    s.colorB = eng::Color::Hex(0xFF6A1A);
    s.colorEnd = eng::Color::Hex(0xC0301A, 0.0f);
    s.gravity = eng::Vec3(0.0f, 3.0f, 0.0f);
    s.blend = eng::BlendMode::Transparent;   // reads as orange on the light sky; additive would wash out
    s.seed = 47;
}

eng::SceneObject& Bomb(eng::Engine& engine) {
    eng::SceneObject& bomb = engine.CreateTemplate("Bomb");
    bomb.SetTag(game::Tags::Bomb);
    bomb.AddComponent<eng::Rigidbody>().SetMass(BombMass);
    auto& sphere = bomb.AddComponent<eng::SphereCollider>();
    sphere.SetTrigger(true);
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
