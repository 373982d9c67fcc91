// Builds the blade, its effects and the automatic blade.
#include "content/runner/BladeContent.h"

#include "content/kit/PhysicsLayers.h"
#include "content/kit/Widgets.h"

#include "content/art/Models.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Trail.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/frame/Tags.h"
#include "game/runner/Blade.h"
#include "game/runner/BladeAI.h"
#include "game/runner/BladeAIHand.h"
#include "game/runner/Knife.h"
#include "game/runner/SwerveInput.h"

namespace content {
namespace {

eng::SceneObject& MakeTrail(eng::Engine& e, eng::SceneObject& parent, const char* name, float width,
                            eng::Color head, eng::Color tail) {
    eng::SceneObject& o = e.CreateObject(name, &parent);
    auto& trail = o.AddComponent<eng::Trail>();
    trail.time = 0.15f;
    trail.startWidth = width;
    trail.startColor = head;
    trail.endColor = tail;
    trail.minVertexDistance = 0.04f;
    return o;
}

// The banknote's hand: a small trigger tagged "Blade" that swipes across the note once shown.
void MakeHandCut(eng::SceneObject& note) {
    eng::SceneObject* hand = note.FindChild("Hand");
    if (!hand) return;
    hand->SetTag(game::Tags::Blade);
    hand->AddComponent<eng::Rigidbody>().SetKinematic(true);
    auto& sphere = hand->AddComponent<eng::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetLayer(PhysicsLayers::Blade);
    sphere.SetRadius(0.3f);
    hand->AddComponent<game::BladeAIHand>();
}

}  // namespace

game::Blade& BuildPlayerBlade(eng::Engine& e, eng::SceneObject* parent, eng::SceneObject* comboParent) {
    eng::SceneObject& bladeObject = e.CreateObject("Blade", parent);
    bladeObject.SetTag(game::Tags::Blade);
    bladeObject.SetPosition(eng::Vec3(0.0f, -20.0f, 0.0f));   // out of play until the first touch
    bladeObject.AddComponent<eng::Rigidbody>().SetKinematic(true);
    auto& capsule = bladeObject.AddComponent<eng::CapsuleCollider>();
    capsule.SetTrigger(true);
    capsule.SetLayer(PhysicsLayers::Blade);
    capsule.SetRadius(0.25f);
    capsule.SetHeight(0.5f);
    capsule.SetDirection(2);
    auto& blade = bladeObject.AddComponent<game::Blade>();

    // The knife model, turned to face the camera, spun by the finger.
    eng::SceneObject& knife = e.CreateObject("Knife2", &bladeObject);
    knife.SetLocalPosition(eng::Vec3(0.0f, 0.0f, -0.5f));
    knife.SetLocalScale(eng::Vec3(1.5f));   // reads at a glance beside the finger
    Models::Knife(e, knife);
    knife.AddComponent<game::Knife>();

    // A deep blue core inside a paler glow: it reads on every level's light sky.
    blade.bladeTrail = &MakeTrail(e, bladeObject, "BladeTrail", 0.3f, eng::Color::Hex(0x1D4ED8),
                                  eng::Color::Hex(0x60A5FA, 0.0f));
    blade.bladeTrail->SetActive(false);
    blade.knifeTrail = &MakeTrail(e, bladeObject, "KnifeTrail", 0.5f, eng::Color::Hex(0x7DB4FF, 0.85f),
                                  eng::Color::Hex(0xBFDBFE, 0.0f));
    blade.knifeTrail->SetActive(false);

    // The blur: the blade and knife flash red.
    auto& blur = bladeObject.AddComponent<eng::Animator>();
    blur.AddBool("blur");
    blur.AddState(eng::AnimState{"Blur", "blur", true, eng::AnimClips::Flash(eng::Color::Hex(0xE5484D), 8.0f), "", 0.02f});
    blur.AddState(eng::AnimState{"Rest", "", true, nullptr, "", 0.05f});
    blade.blurAnim = &blur;

    // The combo display: bold white text with a dark outline, below the top bar, the goal and
    // the hazards' one-time hint under them, so that the hint never covers a combo.
    eng::SceneObject& combo = e.CreateObject("ComboUI", comboParent);
    combo.AddComponent<eng::UiRect>().Pin(eng::Vec2(0.5f, 0.6f), eng::Vec2(0.0f), eng::Vec2(700.0f, 160.0f));
    kit::OutlinedText(kit::Stretched(e, "Text", combo), "x2Combo", 110.0f).color = eng::Color::Hex(0xFFD43B);
    combo.SetActive(false);
    blade.comboUI = &combo;
    return blade;
}

game::Blade& BuildBlade(eng::Engine& e, RunnerLevel& runner, RunnerInterface& ui) {
    game::Blade& blade = BuildPlayerBlade(e, runner.root, ui.root);
    e.CreateObject("BladeAI", runner.root).AddComponent<game::BladeAI>();

    // The swerve control, placed disabled: the start tap enables it and it opens the "Swerve"
    // lesson. The blade follows the finger by itself, so its rig rides a path at no speed.
    eng::SceneObject& swerveRig = e.CreateObject("SwerveRig", runner.root);
    auto& swerve = swerveRig.AddComponent<game::SwerveInput>();
    swerve.isPathFollower = true;
    swerve.SetEnabled(false);

    for (eng::SceneObject* note : runner.money.banknotes)
        if (note) MakeHandCut(*note);
    return blade;
}

}  // namespace content
