// The tax note (red, "TAX" in white) and the bomb (near-black with a red band and a fuse
// spark). They fly up and fall back; what cutting them does comes with their own components.
#include "content/runner/HazardTemplates.h"

#include "content/runner/LaunchOnStart.h"
#include "content/runner/MoneyTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Models.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Shapes.h"
#include "engine/render/Textures.h"
#include "game/frame/Tags.h"

namespace content {
namespace {

eng::SceneObject& Tax(eng::Engine& engine) {
    eng::SceneObject& tax = engine.CreateTemplate("TaxMoney");
    tax.SetTag(game::Tags::Tax);
    tax.AddComponent<eng::Rigidbody>().SetMass(1.0f);
    auto& box = tax.AddComponent<eng::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(eng::Vec3(NoteSize::Width, NoteSize::Height, 0.6f));
    auto& launch = tax.AddComponent<LaunchOnStart>();
    launch.speed = 16.5f;
    launch.spin = 25.0f;
    auto material = eng::TexturedMaterial(eng::Textures::TaxNote());
    material->lit = false;
    material->doubleSided = true;
    material->blend = eng::BlendMode::Transparent;
    eng::AddPart(engine, tax, "TaxModel", eng::Shapes::Quad(eng::Vec2(NoteSize::Width, NoteSize::Height)), material,
                 eng::Vec3(0.0f));
    return tax;
}

eng::SceneObject& Bomb(eng::Engine& engine) {
    eng::SceneObject& bomb = engine.CreateTemplate("Bomb");
    bomb.SetTag(game::Tags::Bomb);
    bomb.AddComponent<eng::Rigidbody>().SetMass(1.0f);
    auto& sphere = bomb.AddComponent<eng::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(0.65f);
    auto& launch = bomb.AddComponent<LaunchOnStart>();
    launch.speed = 15.5f;
    launch.spin = -30.0f;
    eng::AddPart(engine, bomb, "Body", eng::Shapes::Sphere(0.6f), eng::ColorMaterial(eng::Color::Hex(0x2B2B2B)),
                 eng::Vec3(0.0f));
    eng::AddPart(engine, bomb, "Band", eng::Shapes::Cylinder(0.62f, 0.18f), eng::ColorMaterial(eng::Color::Hex(0xE5484D)),
                 eng::Vec3(0.0f), eng::Vec3(1.0f), eng::Vec3(90.0f, 0.0f, 0.0f));
    eng::AddPart(engine, bomb, "Fuse", eng::Shapes::Cylinder(0.06f, 0.35f), eng::ColorMaterial(eng::Color::Hex(0x8B6B4A)),
                 eng::Vec3(0.0f, 0.72f, 0.0f));
    eng::SceneObject& spark = engine.CreateObject("Spark", &bomb);
    spark.SetLocalPosition(eng::Vec3(0.0f, 0.92f, 0.0f));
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
    return bomb;
}

}  // namespace

HazardTemplates BuildHazardTemplates(eng::Engine& engine) { return HazardTemplates{&Tax(engine), &Bomb(engine)}; }

}  // namespace content
