// A sliced note's piece: its collider routines, the widening, the pile and the second cut.
#include "game/runner/SlicedMoney.h"

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/SetupError.h"
#include "engine/core/Stats.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Math.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/Tags.h"
#include "game/guidance/HapticManager.h"
#include "game/runner/BladeAIHand.h"
#include "game/runner/Money.h"
#include "game/runner/ObjectPooler.h"
#include "game/runner/PileBorder.h"
#include "game/guidance/Sounds.h"

namespace game {

void SlicedMoney::OnStart() {
    gManager = GetEngine().FindFirstObjectOfType<GManager>();
    boxCollider = Owner().GetComponent<eng::BoxCollider>();
    eng::Require(gManager, "the scene has no GManager");
    eng::Require(boxCollider, "no BoxCollider on the piece");
    Begin();
}

void SlicedMoney::OnObjectSpawn() {
    if (!gManager || !boxCollider) return;   // never started: its start comes
    cut_ = false;
    Begin();
}

void SlicedMoney::Begin() {
    StartRoutine(ColliderOpen());
    StartRoutine(ScaleChange());
    StartRoutine(MoneyBorder());
}

// Gone a moment after the second cut; its cut note may be restored later.
eng::Routine SlicedMoney::Vanish() {
    co_await eng::WaitSeconds(0.25f);
    PileBorder::Retire(Owner());
}

eng::Routine SlicedMoney::ColliderOpen() {
    co_await eng::WaitSeconds(0.25f);
    // Cuttable now, and passing through other bodies.
    if (boxCollider && !cut_) {
        boxCollider->SetTrigger(true);
        boxCollider->SetEnabled(true);
    }
    co_await eng::WaitSeconds(0.75f);
    // Solid: it lands and rests in the pile.
    if (boxCollider) boxCollider->SetTrigger(false);
}

eng::Routine SlicedMoney::ScaleChange() {
    co_await eng::WaitSeconds(0.6f);
    const eng::Vec3 s = Owner().LocalScale();
    Owner().SetLocalScale(eng::Vec3(20.0f, s.y, s.z));
}

eng::Routine SlicedMoney::MoneyBorder() { return PileBorder::Join(*gManager, Owner(), boxCollider); }

void SlicedMoney::OnTriggerEnter(const eng::TriggerContact& contact) {
    if (cut_ || !BladeAIHand::Cuts(contact.other, Owner())) return;
    eng::SceneObject& self = Owner();
    const float value = Money::ValueOf(self.Tag());
    if (value <= 0.0f) {
        // Only pieces of a cut banknote carry a denomination; anything else is a set-up fault.
        eng::FailSetup("tag \"%.*s\" is not a banknote's; the piece is not cut", static_cast<int>(self.Tag().size()), self.Tag().data());
    }
    const eng::Vec3 position = self.Position();
    eng::Vec3 n = contact.other.Position() - position;
    const float length = eng::Length(n);
    n = length > 0.0f ? n / length : eng::Vec3(0.0f);
    const eng::Quat rotation = eng::LookRotation(eng::Vec3(n.x, n.y, 0.0f));
    auto* renderer = self.GetComponent<eng::MeshRenderer>();
    eng::Require(renderer, "no MeshRenderer on the piece");
    const eng::MaterialPtr mat = renderer->Material();

    MoneyManager* manager = MoneyManager::Instance();
    eng::Require(manager, "the scene has no MoneyManager");
    ObjectPooler* pooler = ObjectPooler::Instance.Get();
    eng::Require(pooler, "the scene has no ObjectPooler");
    manager->moneyObjectValue = value;
    // A failing hand-out stops here: the piece stays and nothing is counted.
    pooler->SpawnSlicedMoneyTwo(mat, rotation, "SlicedMoneyTwo", position, position);

    HapticManager::Haptic(HapticType::MediumImpact);
    Sounds::SecondCut();
    cut_ = true;
    renderer->SetEnabled(false);
    if (boxCollider) boxCollider->SetEnabled(false);
    StartRoutine(Vanish());
    manager->CreateCurrentMoney(1, true, position);
    eng::Stats::Add("secondCuts");
}

}  // namespace game
