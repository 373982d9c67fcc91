// The tax note's launch and its cut: the halves, their push apart, and the penalty.
#include "game/runner/Tax.h"

#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "engine/core/Stats.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Math.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Tags.h"
#include "game/guidance/HazardHint.h"
#include "game/guidance/MoneyPopups.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/Vibrations.h"
#include "game/runner/BladeAIHand.h"
#include "game/runner/MoneySpawner.h"

namespace game {
namespace {

constexpr const char* HalfPaths[2] = {"LeftBanknote/Banknote", "RightBanknote/Banknote"};

struct Half {
    eng::MeshRenderer* renderer = nullptr;
    eng::Rigidbody* body = nullptr;
};

// The two halves of a cut tax note (or of its template), or a set-up error naming what is missing.
void FindHalves(const eng::SceneObject& cut, Half (&halves)[2]) {
    for (int i = 0; i < 2; ++i) {
        eng::SceneObject* half = cut.FindChild(HalfPaths[i]);
        if (!half)
            eng::FailSetup("moneySlicedTemplate %s has no \"%s\"; the note is not cut", cut.Name().c_str(),
                           HalfPaths[i]);
        halves[i].renderer = half->GetComponent<eng::MeshRenderer>();
        halves[i].body = half->GetComponent<eng::Rigidbody>();
        if (!halves[i].renderer || !halves[i].body)
            eng::FailSetup("\"%s\" of moneySlicedTemplate %s needs a mesh renderer and a rigid body; the note is "
                           "not cut",
                           HalfPaths[i], cut.Name().c_str());
    }
}

}  // namespace

void Tax::OnCreate() {
    // The look the halves wear is this note's own, made now so that a cut allocates nothing.
    if (auto* look = Owner().GetComponent<eng::MeshRenderer>()) look->Material();
    eng::Stats::Declare("cut.Tax");
}

void Tax::OnStart() {
    rb = Owner().GetComponent<eng::Rigidbody>();
    eng::Require(rb, "no rigid body; the note is not launched");
    Launch();
}

void Tax::OnObjectSpawn() {
    cut_ = false;
    if (rb) Launch();
}

void Tax::Launch() {
    eng::SceneObject& note = Owner();
    rb->AddForce(note.Up() * startForce * eng::Time::FixedStep, eng::ForceMode::Impulse);
    HazardHint::Met(HazardKind::Tax);   // the first a player meets says what it costs
}

void Tax::OnTriggerEnter(const eng::TriggerContact& contact) {
    if (!BladeAIHand::Cuts(contact.other, Owner())) return;
    eng::SceneObject& note = Owner();
    // Gone at the end of this frame: a second contact before then (another step, another
    // collider of the blade) must not cut it again.
    if (cut_ || note.IsBeingDestroyed()) return;

    // Everything the cut needs, checked before anything changes: a cut that cannot finish
    // leaves the note flying and the money as it was.
    const eng::SceneObject* cutTemplate = moneySlicedTemplate.Get();
    eng::Require(cutTemplate, "no moneySlicedTemplate; the note is not cut");
    Half halves[2];
    FindHalves(*cutTemplate, halves);
    auto* look = note.GetComponent<eng::MeshRenderer>();
    eng::Require(look, "no mesh renderer to dress the halves; the note is not cut");
    MoneyManager* moneyManager = MoneyManager::Instance();
    eng::Require(moneyManager, "no MoneyManager in the scene; the note is not cut");

    eng::Engine& engine = GetEngine();
    const eng::Vec3 position = note.Position();
    const eng::Vec3 d = contact.other.Position() - position;
    // A blade exactly at the note's centre gives no direction: the halves stand upright then.
    eng::Vec3 n = eng::Dot(d, d) > 1e-12f ? eng::Normalize(d) : eng::Vec3(0.0f, 1.0f, 0.0f);
    if (n.x * n.x + n.y * n.y < 1e-12f) n = eng::Vec3(0.0f, 1.0f, 0.0f);
    const eng::Quat rotation = eng::LookRotation(eng::Vec3(n.x, n.y, 0.0f));

    MoneySpawner* spawner = madeBy.Get();
    if (spawner && !spawner->TakesHazardsBack()) spawner = nullptr;
    eng::SceneObject& cut = spawner ? spawner->TakeTaxHalves(*cutTemplate, position, rotation)
                                    : engine.Instantiate(*cutTemplate, position, rotation);
    FindHalves(cut, halves);
    const eng::MaterialPtr material = look->Material();
    for (Half& half : halves) half.renderer->SetMaterial(material);
    for (Half& half : halves) half.body->AddExplosionForce(BurstForce, position, BurstRadius);
    cut_ = true;
    if (spawner) {
        spawner->TakeBackHazard(cut, HalvesLifetime);
        spawner->TakeBackHazard(note, 0.0f);
    } else {
        engine.Destroy(cut, HalvesLifetime);
        engine.Destroy(note);
    }

    // Never below 0: a run's money under the penalty is taken whole.
    const float money = moneyManager->currentMoney;
    const float taken = money < Penalty ? money : Penalty;
    moneyManager->IncreaseCurrentMoneyAndWrite(-taken);
    if (MoneyPopups* popups = MoneyPopups::Instance()) popups->Loss(taken, position);
    Vibrations::Failure();
    Sounds::Tax();
    eng::Stats::Add("cut.Tax");
}

}  // namespace game
