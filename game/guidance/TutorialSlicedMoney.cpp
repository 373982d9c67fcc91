// The tutorial half's cut: it pays 1, breaks into pieces and stores the tutorial as done.
#include "game/guidance/TutorialSlicedMoney.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Math.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Tags.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/TutorialStage.h"
#include "game/runner/BladeAIHand.h"

namespace game {

void TutorialSlicedMoney::OnStart() {
    eng::SceneObject& self = Owner();
    boxCollider = self.GetComponent<eng::BoxCollider>();
    meshCollider = self.GetComponent<eng::MeshCollider>();
    eng::Require(boxCollider, "no BoxCollider on the half");
    StartRoutine(BoxColliderSetTrue());
}

eng::Routine TutorialSlicedMoney::BoxColliderSetTrue() {
    co_await eng::WaitSeconds(0.5f);
    if (boxCollider) boxCollider->SetTrigger(true);
}

void TutorialSlicedMoney::OnTriggerEnter(const eng::TriggerContact& contact) {
    if (cut_ || !BladeAIHand::Cuts(contact.other, Owner())) return;
    // A half is born where the blade just cut the banknote; until it opens as a trigger it
    // ignores that same swipe, so the player sees both halves stop and show their hints.
    if (boxCollider && !boxCollider->IsTrigger()) return;
    eng::SceneObject& self = Owner();
    MoneyManager* manager = MoneyManager::Instance();
    eng::Require(manager, "the scene has no MoneyManager");
    eng::Log::Line("TUTORIAL");
    if (eng::SceneObject* hand = self.FindChild("Hand")) hand->SetActive(false);

    const eng::Vec3 position = self.Position();
    eng::Vec3 d = contact.other.Position() - position;
    const float length = eng::Length(d);
    d = length > 0.0f ? d / length : eng::Vec3(0.0f);
    // Without its pieces the half still pays and ends the tutorial: the player did the cut.
    if (slicedMoney)
        GetEngine().Instantiate(*slicedMoney, position, eng::LookRotation(eng::Vec3(d.x, d.y, 0.0f)));
    else
        eng::Log::Line("TutorialSlicedMoney on '%s': slicedMoney is not set; the half breaks without pieces",
                       self.Path().c_str());

    cut_ = true;
    if (auto* renderer = self.GetComponent<eng::MeshRenderer>()) renderer->SetEnabled(false);
    if (boxCollider) boxCollider->SetEnabled(false);
    if (meshCollider) meshCollider->SetEnabled(false);
    manager->moneyObjectValue = 1.0f;
    manager->CreateCurrentMoney(1, true, position);
    Sounds::SecondCut();
    TutorialStage::Reach(GetEngine().Store(), TutorialStage::Done);
    GetEngine().Destroy(self, 5.0f);
}

}  // namespace game
