// The tutorial banknote: fly-in and hint, the cut into two frozen halves, and the resumed
// halves of a tutorial left at stage 1.
#include "game/guidance/Tutorial.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Math.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/guidance/TutorialSlicedMoney.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/TutorialStage.h"
#include "game/runner/BladeAIHand.h"
#include "game/runner/MoneySpawner.h"

namespace game {

eng::Quat Tutorial::HalfHandRotation() {
    return eng::Normalize(eng::Quat(0.0f, 9.65f, 180.0f, -34.0f));   // (w, x, y, z): a half turn
}

void Tutorial::OnStart() {
    moneySpawner = GetEngine().FindFirstObjectOfType<MoneySpawner>();
    boxCollider = Owner().GetComponent<eng::BoxCollider>();
    eng::Require(moneySpawner, "the scene has no MoneySpawner");
    eng::Require(boxCollider, "no BoxCollider on the banknote");
    StartRoutine(BoxColliderSetTrue());
}

eng::Routine Tutorial::BoxColliderSetTrue() {
    co_await eng::WaitSeconds(2.0f);
    if (boxCollider) boxCollider->SetTrigger(true);
}

void Tutorial::OnFrame(float) {
    // The fly-in runs once, after the tap to start; checking here spares a routine per frame.
    if (throwMoney || !moneySpawner || !moneySpawner->isGameStart) return;
    const int32_t stage = GetEngine().Store().GetInt(SettingsKeys::TutorialShowed);
    if (stage == TutorialStage::NotBegun)
        StartRoutine(TutorialMoney());
    else if (stage == TutorialStage::BanknoteCut)
        ResumeWithHalves();
}

eng::Routine Tutorial::TutorialMoney() {
    if (!moneySpawner || !moneySpawner->isGameStart || throwMoney ||
        GetEngine().Store().GetInt(SettingsKeys::TutorialShowed) != TutorialStage::NotBegun)
        co_return;
    throwMoney = true;
    GetEngine().Tweens().Move(Owner(), FlyInPoint(), 1.0f);
    co_await eng::WaitSeconds(1.0f);
    // A banknote cut on its way in has no hint to show: its halves show their own.
    if (cut_) co_return;
    SetHand(true);
    co_await eng::WaitSeconds(4.0f);
    SetHand(false);
}

void Tutorial::SetHand(bool visible) {
    eng::SceneObject* hand = Owner().FindChild("Hand");
    eng::Require(hand, "no child \"Hand\"");
    hand->SetActive(visible);
}

void Tutorial::OnTriggerEnter(const eng::TriggerContact& contact) {
    if (cut_ || !BladeAIHand::Cuts(contact.other, Owner())) return;
    eng::SceneObject& self = Owner();
    eng::Require(tutorialMoney, "tutorialMoney is not set");
    eng::SceneObject* model = self.FindChild("MoneyNewModel");
    eng::MeshRenderer* look = model ? model->GetComponent<eng::MeshRenderer>() : nullptr;
    eng::Require(look, "no child \"MoneyNewModel\" with a renderer");
    MoneyManager* manager = MoneyManager::Instance();
    eng::Require(manager, "the scene has no MoneyManager");

    const eng::Vec3 position = self.Position();
    eng::Vec3 d = contact.other.Position() - position;
    const float length = eng::Length(d);
    d = length > 0.0f ? d / length : eng::Vec3(0.0f);
    eng::SceneObject& copy =
        GetEngine().Instantiate(*tutorialMoney, position, eng::LookRotation(eng::Vec3(d.x, d.y, 0.0f)));

    cut_ = true;
    look->SetEnabled(false);
    if (boxCollider) boxCollider->SetEnabled(false);
    manager->moneyObjectValue = 1.0f;
    manager->CreateCurrentMoney(2, true, position);
    Sounds::Cut();
    Sounds::Ring();
    // Never lowers a stage: a finished tutorial stays finished whatever is cut.
    TutorialStage::Reach(GetEngine().Store(), TutorialStage::BanknoteCut);
    SetHand(false);
    StartRoutine(SlicedTutorial(copy));
}

eng::Routine Tutorial::SlicedTutorial(eng::Ref<eng::SceneObject> sliced) {
    co_await eng::WaitSeconds(0.55f);
    if (!sliced) co_return;
    static constexpr const char* halves[] = {"RightBanknote/Banknote", "LeftBanknote/Banknote"};
    // No half can be gone yet (a cut half stays 5 s), so a missing one is a fault of the template.
    for (const char* path : halves) {
        eng::SceneObject* half = sliced->FindChild(path);
        if (!half) {
            eng::Log::Line("Tutorial on '%s': the cut banknote has no \"%s\"", Owner().Path().c_str(), path);
            continue;
        }
        if (auto* body = half->GetComponent<eng::Rigidbody>()) body->SetKinematic(true);
    }
    for (const char* path : halves) {
        eng::SceneObject* half = sliced->FindChild(path);
        eng::SceneObject* hand = half ? half->FindChild("Hand") : nullptr;
        if (!hand || !half->IsActiveSelf()) continue;
        // A half cut before the stop (its box opens a moment earlier) keeps its hint hidden.
        if (auto* piece = half->GetComponent<TutorialSlicedMoney>(); piece && piece->IsCut()) continue;
        hand->SetActive(true);
        hand->SetRotation(HalfHandRotation());
    }
}

void Tutorial::ResumeWithHalves() {
    throwMoney = true;
    cut_ = true;
    eng::Require(tutorialMoney, "tutorialMoney is not set");
    eng::Log::Line("Tutorial: resuming at stage 1 with the banknote's halves");
    if (eng::SceneObject* model = Owner().FindChild("MoneyNewModel"))
        if (auto* look = model->GetComponent<eng::MeshRenderer>()) look->SetEnabled(false);
    if (boxCollider) boxCollider->SetEnabled(false);
    // Turned as after a cut by a swipe from the right, so the halves face the camera.
    eng::SceneObject& copy =
        GetEngine().Instantiate(*tutorialMoney, FlyInPoint(), eng::LookRotation(eng::Vec3(1.0f, 0.0f, 0.0f)));
    StartRoutine(SlicedTutorial(copy));
}

}  // namespace game
