// The blade's input step, cut test, contacts and its short timed effects.
#include "game/runner/Blade.h"

#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "engine/core/Stats.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Trail.h"
#include "engine/ui/Label.h"
#include "game/frame/Denominations.h"
#include "game/frame/Tags.h"
#include "game/runner/Knife.h"

namespace game {
namespace {

// Turns the pointer into a cutting stroke, and the contacts of that stroke into combos and
// effects. Each physics step reads the touch, places the blade or starts or stops cutting, and
// during a cut lets UpdateCut decide whether the collider is on. OnAfterFrame notes where the
// blade ended, which UpdateCut measures from, and saves presses and releases that no step saw.
// Contacts arrive in OnTriggerEnter, which raises combo and starts routines that undo their effect
// after a wait. The count is reset from several places: ComboSifirla, ComboUI and StopCutting.
bool IsBanknoteTag(const eng::SceneObject& o) {
    for (const Denomination& d : Denominations)
        if (o.CompareTag(d.tag)) return true;
    return false;
}

}  // namespace

void Blade::OnStart() {
    eng::Engine& engine = GetEngine();
    knifeScript = engine.FindFirstObjectOfType<Knife>();
    cam = eng::Camera::Main();
    rb = Owner().GetComponent<eng::Rigidbody>();
    capsuleCollider = Owner().GetComponent<eng::CapsuleCollider>();
    knife = Owner().FindChild("Knife2");
    eng::Require(cam, "the scene has no main camera");
    eng::Require(rb, "no Rigidbody on the blade");
    eng::Require(capsuleCollider, "no CapsuleCollider on the blade");
    eng::Require(knife, "no child \"Knife2\"");
    eng::Require(knifeScript, "the scene has no Knife");
    rb->SetKinematic(true);
    knife->SetActive(false);
    SetColliderOn(false);
    previousPosition = eng::Vec2(Owner().Position());
}

eng::Vec3 Blade::PointerWorldPoint() const {
    const eng::Vec2 p = GetEngine().Input().pointerPosition;
    return cam->ScreenToWorldPoint(eng::Vec3(p.x, p.y, 0.0f));
}

bool Blade::IsPointerOnUpgradeButton() const {
    // The upgrade buttons carry screen-pixel colliders; only the point under the finger
    // counts, so a swipe beside the shop still cuts.
    const eng::Vec2 p = GetEngine().Input().pointerPosition;
    const eng::RaycastHit2D hit = eng::Physics2D::Raycast(p, eng::Vec2(p.x + 1.0f, p.y));
    // Distance 0 means the ray began inside a collider, so the finger is on it; a hit farther
    // along the ray is not under the finger.
    if (!hit || hit.distance > 0.0f) return false;
    const std::string& name = hit.object->Name();
    return name == "Upgrade1" || name == "Upgrade2" || name == "Upgrade3";
}

void Blade::SetColliderOn(bool on) {
    if (capsuleCollider) capsuleCollider->SetEnabled(on);
}

void Blade::PlaceAtPointer() {
    const eng::Vec3 w = PointerWorldPoint();
    Owner().SetPosition(eng::Vec3(w.x, w.y, 0.0f));
    // Clearing the trail after the jump keeps it from drawing a streak from the last stroke to the
    // new press.
    if (bladeTrail)
        if (auto* trail = bladeTrail->GetComponent<eng::Trail>()) trail->Clear();
}

void Blade::OnPhysicsStep(float) {
    // Counted before the button test: a step that returns early still counts, so OnAfterFrame does
    // not save its press as pending.
    ++stepsThisFrame_;
    if (IsPointerOnUpgradeButton()) return;

    const eng::InputState& input = GetEngine().Input();
    if (input.touchCount == 1) {
        if (input.pointerDown || pendingDown_) {
            PlaceAtPointer();
        } else if (input.pointerHeld) {
            SetColliderOn(true);
            StartCutting();
        } else {
            SetColliderOn(false);
            StopCutting();
        }
        pendingDown_ = false;
        pendingUp_ = false;
        // Comes after the touch handling so that UpdateCut has the last word on the collider that
        // the held branch has just switched on.
        if (isCutting) {
            UpdateCut();
            if (setKnife) {
                knife->SetActive(true);
                knifeScript->Rotate();
            }
        } else if (setKnife) {
            knife->SetActive(false);
        }
    } else if (input.touchCount == 0 && pendingUp_) {
        // The finger left in a frame no step saw: end the cut now rather than at the next touch.
        pendingUp_ = false;
        // A tap that began and ended between two steps leaves both flags set; dropping the press
        // too keeps it from moving the blade at the next touch.
        pendingDown_ = false;
        SetColliderOn(false);
        StopCutting();
        if (setKnife) knife->SetActive(false);
    }

    if (knifeTrail && knifeTrail->IsActiveSelf()) StartRoutine(KnifeTrailSetFalse());
}

void Blade::StartCutting() {
    isCutting = true;
    if (bladeTrail) bladeTrail->SetActive(true);
}

void Blade::StopCutting() {
    isCutting = false;
    if (bladeTrail) bladeTrail->SetActive(false);
    SetColliderOn(false);
    // A combo cannot carry over from one stroke to the next.
    combo = 0;
}

void Blade::UpdateCut() {
    const eng::Vec3 w = PointerWorldPoint();
    const eng::Vec3 target(w.x, w.y, 0.0f);
    // A kinematic body follows its object; the contact test sweeps the path since the last
    // step, so a fast swipe cuts everything it passes.
    Owner().SetPosition(target);
    // Measured from the end of the last frame, not from the last step, so two steps in one frame
    // share a starting point. With the default limit of 0.001, a resting finger gives 0 and turns
    // the collider off.
    const float moved = eng::Distance(target, eng::Vec3(previousPosition, 0.0f));
    SetColliderOn(moved >= minCuttingVelocity);
}

void Blade::OnAfterFrame(float) {
    previousPosition = eng::Vec2(Owner().Position());
    // A press or release seen by no physics step this frame waits for the next step.
    const eng::InputState& input = GetEngine().Input();
    if (stepsThisFrame_ == 0) {
        if (input.pointerDown) pendingDown_ = true;
        if (input.pointerUp) pendingUp_ = true;
    }
    stepsThisFrame_ = 0;
}

void Blade::OnTriggerEnter(const eng::TriggerContact& contact) {
    const eng::SceneObject& other = contact.other;
    if (IsBanknoteTag(other)) {
        if (knifeTrail) knifeTrail->SetActive(true);
        ++combo;
        // Each contact starts its own 0.6 s timer and none is cancelled: with contacts at 0 s and
        // 0.5 s, combo reaches 2 and the first timer zeroes it at 0.6 s.
        StartRoutine(ComboSifirla());
        if (combo >= 2) StartRoutine(ComboUI());
    }
    if (other.CompareTag(Tags::Tax)) StartRoutine(BlueAnim());
    if (other.CompareTag(Tags::Bomb)) StartRoutine(BlueAnim());
}

eng::Routine Blade::KnifeTrailSetFalse() {
    if (!knifeTrail || !knifeTrail->IsActiveSelf()) co_return;
    co_await eng::WaitSeconds(1.0f);
    if (knifeTrail) knifeTrail->SetActive(false);
}

eng::Routine Blade::ComboSifirla() {
    co_await eng::WaitSeconds(0.6f);
    combo = 0;
}

eng::Routine Blade::ComboUI() {
    eng::Require(comboUI, "comboUI is not set");
    eng::SceneObject* text = comboUI->FindChild("Text");
    eng::Label* label = text ? text->GetComponent<eng::Label>() : nullptr;
    eng::Require(label, "comboUI has no child \"Text\" with a label");
    label->SetTextFormat("x%dCombo", combo);
    comboUI->SetActive(true);
    // Pops in with an overshoot.
    eng::TweenSystem& tweens = GetEngine().Tweens();
    // Stops a pop still running from an earlier combo, which would otherwise go on changing the
    // scale along with the new one.
    tweens.KillTweensOf(*comboUI);
    comboUI->SetLocalScale(eng::Vec3(0.6f));
    tweens.Scale(*comboUI, 1.0f, 0.25f).SetEase(eng::Ease::OutBack);
    eng::Stats::Add("combos");
    co_await eng::WaitSeconds(1.0f);
    combo = 0;
    if (comboUI) comboUI->SetActive(false);
}

eng::Routine Blade::BlueAnim() {
    eng::Require(blurAnim, "blurAnim is not set");
    blurAnim->SetBool("blur", true);
    co_await eng::WaitSeconds(0.5f);
    if (blurAnim) blurAnim->SetBool("blur", false);
}

}  // namespace game
