// The character's body, animations, mover and components; the paying effect's template.
#include "content/idle/IdleCharacterContent.h"

#include <cmath>

#include "content/art/Models.h"
#include "content/art/NoteFaces.h"
#include "content/idle/BallShelfContent.h"
#include "content/idle/FloorSign.h"
#include "content/idle/LimbSwing.h"
#include "content/idle/NoteFlight.h"
#include "content/kit/Palette.h"
#include "content/kit/PhysicsLayers.h"
#include "content/kit/Widgets.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/frame/Tags.h"
#include "game/idle/BallDistributorManager.h"
#include "game/idle/IdleCharacter.h"
#include "game/idle/JoystickControl.h"
#include "game/idle/MoneyInstantiateSystem.h"

namespace content {
namespace {

// Assembles the player's object tree and the template of its paying effect. The player's origin
// floats Pivot above the floor, so the model, mover centre, stack anchor and label point each
// subtract Pivot, which lets them be written as heights over the floor. Body makes the limb pivots
// first; BuildIdleCharacter then finds them by path, gives each its own animator and hands these
// to LimbSwing, which copies the body's "Walk" to them. Renaming a part therefore breaks the paths
// used further down.
constexpr float Pivot = game::JoystickControl::Height;   // the pivot's height over the floor

// Arms that swing and legs that step, over the body's bob.
eng::AnimClip Walk() {
    return [](float t) {
        eng::AnimPose p;
        // The sines below take half of this phase, so the roll runs at 1.1 cycles per second, the
        // rate of the limbs' Swing. The absolute value makes the body rise twice per cycle, once
        // for each step: at t = 0.227 s the sine is 1, giving a height of 0.12 and a roll of 5
        // degrees.
        const float phase = t * 2.0f * 3.14159265f * 2.2f;
        p.position.y = 0.12f * std::fabs(std::sin(phase * 0.5f));
        p.eulerDegrees = eng::Vec3(8.0f, 0.0f, 5.0f * std::sin(phase * 0.5f));
        return p;
    };
}

eng::AnimClip Swing(float degrees) {
    // Captures degrees by value because the clip runs long after this call has returned. A
    // negative amplitude gives the same swing half a cycle apart.
    return [=](float t) {
        eng::AnimPose p;
        p.eulerDegrees.x = degrees * std::sin(t * 2.0f * 3.14159265f * 1.1f);
        return p;
    };
}

void Body(eng::Engine& e, eng::SceneObject& model) {
    Models::Character(e, model, eng::Color::Hex(0x4EA8F2), eng::Color::Hex(0xFFD7B5));
    eng::SceneObject* body = model.FindChild("Body");
    const auto skin = eng::ColorMaterial(eng::Color::Hex(0xFFD7B5));
    const auto shirt = eng::ColorMaterial(eng::Color::Hex(0x3B8FD9));
    const auto trousers = eng::ColorMaterial(eng::Color::Hex(0x2F3E66));
    const auto hair = eng::ColorMaterial(eng::Color::Hex(0x6B4226));
    auto limb = eng::Shapes::Capsule(0.11f, 0.62f, 10, 4);
    auto leg = eng::Shapes::Capsule(0.13f, 0.62f, 10, 4);
    // Side takes the values -1 and 1, so multiplying x offsets and the sleeve's tilt by it mirrors
    // one set of numbers, as in arm pivots at x -0.36 and 0.36.
    for (int side = -1; side <= 1; side += 2) {
        // Arms hang from the shoulders; each has its own pivot so it swings.
        eng::SceneObject& arm = e.CreateObject(side < 0 ? "ArmLeft" : "ArmRight", body);
        arm.SetLocalPosition(eng::Vec3(0.36f * side, 1.02f, 0.0f));
        eng::AddPart(e, arm, "Sleeve", limb, shirt, eng::Vec3(0.0f, -0.24f, 0.0f), eng::Vec3(1.0f),
                     eng::Vec3(0.0f, 0.0f, 8.0f * side));
        eng::AddPart(e, arm, "Hand", eng::Shapes::Sphere(0.1f, 10, 6), skin, eng::Vec3(0.05f * side, -0.56f, 0.0f));
        // Legs hang from the model, not from the body as the arms do, so the walk's bob and roll,
        // which move "Model/Body", leave the feet alone.
        eng::SceneObject& legPivot = e.CreateObject(side < 0 ? "LegLeft" : "LegRight", &model);
        legPivot.SetLocalPosition(eng::Vec3(0.15f * side, 0.55f, 0.0f));
        eng::AddPart(e, legPivot, "Leg", leg, trousers, eng::Vec3(0.0f, -0.28f, 0.0f));
        eng::AddPart(e, legPivot, "Shoe", eng::Shapes::RoundedBox(eng::Vec3(0.2f, 0.1f, 0.32f), 0.04f),
                     eng::ColorMaterial(Palette::Dark), eng::Vec3(0.0f, -0.56f, 0.06f));
    }
    if (eng::SceneObject* head = body->FindChild("Head"))
        eng::AddPart(e, *head, "Hair", eng::Shapes::Sphere(0.52f, 14, 8), hair, eng::Vec3(0.0f, 0.14f, -0.06f),
                     eng::Vec3(1.0f, 0.75f, 1.0f));
    if (auto* torso = body->FindChild("Torso")) torso->GetComponent<eng::MeshRenderer>()->castBlobShadow = true;
}

eng::Animator& Animations(eng::SceneObject& player) {
    auto& animator = player.AddComponent<eng::Animator>();
    animator.AddBool("Walk");
    // Starts true while "Walk" starts false, so the character breathes in place before anything
    // steers it.
    animator.AddBool("Idle", true);
    animator.AddState(eng::AnimState{"Walk", "Walk", true, Walk(), "Model/Body", 0.1f});
    animator.AddState(eng::AnimState{"Idle", "Idle", true, eng::AnimClips::Breathe(0.03f, 0.6f), "Model/Body", 0.2f});
    return animator;
}

}  // namespace

eng::SceneObject& BuildPayingEffect(eng::Engine& e) {
    eng::SceneObject& effect = e.CreateTemplate("PayingEffect");
    effect.AddComponent<game::MoneyInstantiateSystem>();
    eng::SceneObject& note = e.CreateObject("PathMoney", &effect);
    auto paper = eng::TexturedMaterial(NoteFaces::Banknote(100, Palette::NotePaper, Palette::NoteBorder));
    // A quad is flat and the note spins in flight, so its back must be drawn too or it would
    // vanish for part of each turn.
    paper->doubleSided = true;
    eng::AddPart(e, note, "Note", eng::Shapes::Quad(eng::Vec2(0.7f, 0.35f)), paper, eng::Vec3(0.0f));
    note.AddComponent<NoteFlight>();
    note.SetActive(false);
    // Counted from the player's pivot height: 2.0 - 3.2 = -1.2, which is 2.0 above the floor when
    // the effect stands at the player's origin.
    e.CreateObject("PathInstantiatePoint", &effect).SetLocalPosition(eng::Vec3(0.0f, 2.0f - Pivot, 0.2f));
    return effect;
}

game::IdleCharacter& BuildIdleCharacter(eng::Engine& e, eng::SceneObject& parent, eng::Vec3 floorPoint,
                                        eng::Camera& idleCamera) {
    eng::SceneObject& player = e.CreateObject(game::Tags::Player, &parent);
    player.SetTag(game::Tags::Player);
    player.SetLocalPosition(floorPoint + eng::Vec3(0.0f, Pivot, 0.0f));

    eng::SceneObject& model = e.CreateObject("Model", &player);
    // Undoes the lift of the player's origin, so the model's own origin is back on the floor and
    // Body can use plain heights.
    model.SetLocalPosition(eng::Vec3(0.0f, -Pivot, 0.0f));
    Body(e, model);

    auto& mover = player.AddComponent<eng::CharacterMover>();
    mover.SetRadius(0.42f);
    mover.SetHeight(1.8f);
    // The centre lies 0.95 above the floor, so a capsule 1.8 high reaches from 0.05 to 1.85 and
    // starts just clear of the ground.
    mover.SetCenter(eng::Vec3(0.0f, 0.95f - Pivot, 0.0f));
    mover.SetLayer(PhysicsLayers::Character);
    eng::Animator& animator = Animations(player);
    auto& limbs = player.AddComponent<LimbSwing>();
    limbs.body = &animator;
    // The limbs swing only while walking, each arm against the leg on its side: an animator on
    // each pivot, whose "Walk" LimbSwing keeps with the body's.
    struct Limb {
        const char* path;
        float degrees;
    };
    std::size_t next = 0;
    // Opposite signs also set the two arms against each other, and likewise the legs. Each path
    // must name a pivot made by Body, since the result of FindChild is used at once. LimbSwing
    // holds four animators, so a fifth entry here needs a larger array there.
    for (const Limb limb : {Limb{"Model/Body/ArmLeft", 35.0f}, Limb{"Model/Body/ArmRight", -35.0f},
                            Limb{"Model/LegLeft", -28.0f}, Limb{"Model/LegRight", 28.0f}}) {
        auto& swing = player.FindChild(limb.path)->AddComponent<eng::Animator>();
        swing.AddBool("Walk");
        swing.AddState(eng::AnimState{"Swing", "Walk", true, Swing(limb.degrees), "", 0.1f});
        swing.AddState(eng::AnimState{"Rest", "", true, nullptr, "", 0.15f});
        limbs.limbs[next++] = &swing;
    }

    auto& character = player.AddComponent<game::IdleCharacter>();
    auto& control = player.AddComponent<game::JoystickControl>();
    control.movSpeed = 5.0f;
    control.rotSpeed = 720.0f;
    control.SetEnabled(false);   // the start tap enables it

    // Balls stack 7.6 anchor units apart: the anchor's scale makes that one ball.
    eng::SceneObject& anchor = e.CreateObject("MoneyStackPoint", &player);
    anchor.SetLocalPosition(eng::Vec3(0.0f, 1.15f - Pivot, -0.5f));
    // A step of BallSpacing under this anchor measures BallSpacing * (BallDiameter / BallSpacing),
    // exactly one diameter, in the player's space. Anything else parented here shrinks or grows by
    // the same factor.
    anchor.SetLocalScale(eng::Vec3(BallDiameter / game::BallDistributorManager::BallSpacing));

    eng::SceneObject& full = e.CreateObject("FullText", &player);
    full.AddComponent<eng::Canvas>().sortOrder = 3;
    full.AddComponent<FloorSign>().camera = &idleCamera;
    // FloorSign applies this in the space of its parent, the player, so the point turns and moves
    // with the character: 2.3 - 3.2 = -0.9 from the pivot, just over the head.
    full.GetComponent<FloorSign>()->floorOffset = eng::Vec3(0.0f, 2.3f - Pivot, 0.0f);
    // The 40 is what FloorSign records as the label's offset, so "FULL" floats 40 reference pixels
    // above the projected point.
    eng::SceneObject& label = kit::Pinned(e, "Label", full, eng::Vec2(0.0f), eng::Vec2(0.0f, 40.0f), eng::Vec2(220.0f, 80.0f));
    label.GetComponent<eng::UiRect>()->pivot = eng::Vec2(0.5f);
    kit::RoundedPanel(label, eng::Color::Hex(0xE5484D), false);
    kit::OutlinedText(kit::Stretched(e, "Text", label), "FULL", 52.0f);
    full.SetActive(false);
    character.fullText = &full;
    character.moneyInstantiateSystem = &BuildPayingEffect(e);
    return character;
}

}  // namespace content
