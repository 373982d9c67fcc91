// Banknotes: a flat note with its own face texture (tint per denomination, value printed in the
// middle), a trigger box and a body. Cut notes: two halves that carry the note's look, and the
// cut burst that stays behind.
#include "content/runner/MoneyTemplates.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "content/art/InterfaceSprites.h"
#include "content/art/NoteFaces.h"
#include "content/kit/Palette.h"
#include "content/kit/PhysicsLayers.h"
#include "content/runner/LaunchOnStart.h"
#include "content/runner/SplitApart.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Shapes.h"
#include "game/frame/Denominations.h"
#include "game/runner/Money.h"
#include "game/runner/SlicedMoney.h"
#include "game/runner/SlicedTwo.h"

namespace content {
namespace {

// The mass that makes the default launch (650 x 0.02 s = 13) rise about 13 units: high in the
// view, clear of the top bar.
constexpr float NoteMass = 0.8f;

// A bright diagonal band across the face: the deep-gold note's shine.
void AddShine(eng::Image& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float d = float(x) - float(y) * 0.6f - float(image.width) * 0.3f;
            float k = std::max(0.0f, 1.0f - std::abs(d) / 14.0f) * 0.55f;
            if (k <= 0.0f) continue;
            eng::Rgba8 p = image.GetPixel(x, y);
            if (p.a == 0) continue;
            auto lift = [k](uint8_t c) { return uint8_t(float(c) + (255.0f - float(c)) * k); };
            image.SetPixel(x, y, eng::Rgba8{lift(p.r), lift(p.g), lift(p.b), p.a});
        }
    image.MarkChanged();
}

eng::MaterialPtr FaceMaterial(const game::Denomination& face) {
    const int value = static_cast<int>(face.value);
    auto image = NoteFaces::Banknote(value, eng::Color::Hex(face.paper), eng::Color::Hex(face.border));
    if (value == 1000) image->PaintAfter(AddShine);
    auto material = eng::TexturedMaterial(image);
    material->name = "Note" + std::to_string(value);
    material->lit = false;           // the face reads the same everywhere on screen
    // One-sided: the notes' meshes carry a back face of their own that is not mirrored.
    material->blend = eng::BlendMode::Transparent;   // the rounded corners
    return material;
}

eng::SceneObject& Banknote(eng::Engine& engine, const game::Denomination& face) {
    eng::SceneObject& note = engine.CreateTemplate(face.tag);
    note.SetTag(face.tag);
    auto& body = note.AddComponent<eng::Rigidbody>();
    body.SetMass(NoteMass);
    body.SetKinematic(true);   // in the pool; the hand-out makes it dynamic
    auto& box = note.AddComponent<eng::BoxCollider>();
    box.SetTrigger(true);
    box.SetLayer(PhysicsLayers::Note);
    box.SetSize(eng::Vec3(NoteSize::Width, NoteSize::Height, 0.6f));
    note.AddComponent<game::Money>();
    eng::AddPart(engine, note, "MoneyNewModel", eng::Shapes::TwoSidedQuad(eng::Vec2(NoteSize::Width, NoteSize::Height)),
                 FaceMaterial(face), eng::Vec3(0.0f));
    // The automatic blade's hint: a small pointing hand over the note, hidden until it is shown.
    auto hintMaterial = eng::TexturedMaterial(InterfaceSprites::Hand());
    hintMaterial->lit = false;
    hintMaterial->blend = eng::BlendMode::Transparent;
    eng::SceneObject& hand = eng::AddPart(engine, note, "Hand", eng::Shapes::Quad(eng::Vec2(0.8f)), hintMaterial,
                                          eng::Vec3(0.5f, -0.3f, -0.05f));
    hand.SetActive(false);
    return note;
}

void AddEffect(eng::Engine& engine, eng::SceneObject& parent, const char* name, const eng::ParticleSettings& settings) {
    engine.CreateObject(name, &parent).AddComponent<eng::ParticleEffect>().settings = settings;
}

// The cut burst: green sparkles and paper bits, and a slower green splash behind them.
void CutEffect(eng::Engine& engine, eng::SceneObject& parent, uint32_t seed) {
    eng::SceneObject& effect = engine.CreateObject("MoneyCut", &parent);
    AddEffect(engine, effect, "MoneyCut",
              {.burstCount = 26, .duration = 0.1f, .speedMin = 2.0f, .speedMax = 6.0f, .lifetimeMin = 0.3f,
               .lifetimeMax = 0.5f, .sizeStart = 0.28f, .colorA = eng::Color::Hex(0xB8F5B0),
               .colorB = Palette::NoteBorder, .gravity = eng::Vec3(0.0f, -6.0f, 0.0f), .seed = seed});
    AddEffect(engine, effect, "MoneyExplosionDecalGreen",
              {.burstCount = 8, .duration = 0.1f, .speedMin = 0.3f, .speedMax = 1.2f, .lifetimeMin = 0.4f,
               .lifetimeMax = 0.5f, .sizeStart = 0.9f, .sizeEnd = 0.3f, .colorA = Palette::NotePaper.WithAlpha(0.8f),
               .colorB = Palette::Green.WithAlpha(0.8f), .gravity = eng::Vec3(0.0f),
               .blend = eng::BlendMode::Transparent, .seed = seed + 1});
}

// One half of a cut note: "<side>Banknote" holding "Banknote" with the half mesh, body and box.
template <class Piece>
void Half(eng::Engine& engine, eng::SceneObject& root, const char* side, int part, float width, float height) {
    eng::SceneObject& holder = engine.CreateObject(side, &root);
    holder.SetLocalRotation(CutPieceTurn());
    float meshWidth = width / NoteSize::PieceScale;
    eng::SceneObject& piece = eng::AddPart(engine, holder, "Banknote",
                                           eng::Shapes::TwoSidedQuadHalf(eng::Vec2(meshWidth, height), part), nullptr,
                                           eng::Vec3(0.0f), eng::Vec3(NoteSize::PieceScale, 1.0f, 1.0f));
    auto& body = piece.AddComponent<eng::Rigidbody>();
    body.SetMass(0.3f);
    body.SetDrag(0.4f);
    // A piece turns only in the notes' plane: it keeps its face to the camera and tips over
    // onto its long side on the table instead of standing on its cut edge.
    body.SetConstraints(eng::RigidbodyConstraints::FreezeRotationX | eng::RigidbodyConstraints::FreezeRotationY);
    auto& box = piece.AddComponent<eng::BoxCollider>();
    box.SetSize(eng::Vec3(meshWidth * 0.5f, height, 0.6f));
    box.SetLayer(PhysicsLayers::Piece);
    box.SetCenter(eng::Vec3((part == 0 ? -0.25f : 0.25f) * meshWidth, 0.0f, 0.0f));
    // A first-cut piece opens its collider itself a moment after the cut; a second-cut piece
    // lands on the pile with its collider as it is.
    if constexpr (std::is_same_v<Piece, game::SlicedMoney>) box.SetEnabled(false);
    piece.AddComponent<Piece>();
    piece.AddComponent<SplitApart>().side = part == 1 ? 1.0f : -1.0f;
}

template <class Piece>
eng::SceneObject& CutNote(eng::Engine& engine, const char* name, float scale, uint32_t seed) {
    eng::SceneObject& root = engine.CreateTemplate(name);
    Half<Piece>(engine, root, "RightBanknote", 1, NoteSize::Width * scale, NoteSize::Height * scale);
    Half<Piece>(engine, root, "LeftBanknote", 0, NoteSize::Width * scale, NoteSize::Height * scale);
    CutEffect(engine, root, seed);
    return root;
}

// The opening bundle: three one-dollar notes fanned out, thrown up once as the run begins.
eng::SceneObject& Opening(eng::Engine& engine) {
    eng::SceneObject& root = engine.CreateTemplate("OpeningBundle");
    auto& body = root.AddComponent<eng::Rigidbody>();
    body.SetMass(1.0f);
    auto& launch = root.AddComponent<LaunchOnStart>();
    launch.speed = 15.0f;
    launch.spin = 40.0f;
    eng::MaterialPtr face = FaceMaterial(game::Denominations[0]);
    for (int i = 0; i < 3; ++i)
        eng::AddPart(engine, root, "Note" + std::to_string(i),
                     eng::Shapes::TwoSidedQuad(eng::Vec2(NoteSize::Width, NoteSize::Height) * 0.8f), face,
                     eng::Vec3(0.0f, 0.0f, -0.01f * float(i)), eng::Vec3(1.0f), eng::Vec3(0.0f, 0.0f, -15.0f + 15.0f * float(i)));
    return root;
}

}  // namespace

eng::Quat CutPieceTurn() {
    // Columns: where a piece's x, y and face normal go in the note's frame (a quarter turn
    // about the note's up).
    return eng::Normalize(eng::RotationFromAxes(eng::Vec3(0.0f, 0.0f, 1.0f), eng::Vec3(0.0f, 1.0f, 0.0f),
                                                eng::Vec3(-1.0f, 0.0f, 0.0f)));
}

MoneyTemplates BuildMoneyTemplates(eng::Engine& engine) {
    MoneyTemplates t;
    for (int i = 0; i < game::DenominationCount; ++i)
        t.banknotes[std::size_t(i)] = &Banknote(engine, game::Denominations[i]);
    t.sliced = &CutNote<game::SlicedMoney>(engine, "Sliced", 1.0f, 11);
    t.slicedTwo = &CutNote<game::SlicedTwo>(engine, "SlicedMoneyTwo", 0.5f, 23);
    t.opening = &Opening(engine);
    return t;
}

}  // namespace content
