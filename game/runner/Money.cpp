// The banknote's launch, its expiry, and its cut into a sliced note.
#include "game/runner/Money.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "engine/core/Stats.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Math.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Denominations.h"
#include "game/frame/Tags.h"
#include "game/guidance/Vibrations.h"
#include "game/runner/BladeAIHand.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/ObjectPooler.h"
#include "game/guidance/Sounds.h"

namespace game {
namespace {

constexpr const char* ModelName = "MoneyNewModel";

eng::MeshRenderer& ModelRenderer(eng::SceneObject& note) {
    eng::SceneObject* model = note.FindChild(ModelName);
    eng::MeshRenderer* renderer = model ? model->GetComponent<eng::MeshRenderer>() : nullptr;
    if (!renderer) eng::FailSetup("no \"%s\" child with a mesh renderer", ModelName);
    return *renderer;
}

}  // namespace

float Money::ValueOf(std::string_view tag) {
    const Denomination* d = FindDenomination(tag);
    return d ? d->value : 0.0f;
}

void Money::OnCreate() {
    // The look the cut pieces wear is this note's own, made when the pool makes the note, so
    // that a cut allocates nothing. A note without its model is reported when it is cut.
    if (eng::SceneObject* model = Owner().FindChild(ModelName))
        if (auto* renderer = model->GetComponent<eng::MeshRenderer>()) renderer->Material();
}

void Money::OnObjectSpawn() {
    eng::SceneObject& note = Owner();
    moneySpawner = GetEngine().FindFirstObjectOfType<MoneySpawner>();
    rb = note.GetComponent<eng::Rigidbody>();
    boxCollider = note.GetComponent<eng::BoxCollider>();
    eng::Require(rb, "no rigid body");
    eng::Require(boxCollider, "no box collider");
    eng::MeshRenderer& model = ModelRenderer(note);

    // A copy the ring takes back while it still flies starts a fresh life: its earlier expiry or
    // hide must not cut the new flight short, and its old motion must not add to the launch.
    StopAllRoutines();
    rb->SetKinematic(false);
    rb->SetVelocity(eng::Vec3(0.0f));
    rb->SetAngularVelocity(eng::Vec3(0.0f));
    rb->AddForce(note.Up() * startForce * eng::Time::FixedStep, eng::ForceMode::Impulse);
    model.SetEnabled(true);
    boxCollider->SetEnabled(true);
    StartRoutine(SetActiveObject(false));
}

eng::Routine Money::SetActiveObject(bool sliced) {
    co_await eng::WaitSeconds(sliced ? 0.25f : 6.0f);
    Owner().SetActive(false);
    if (eng::Rigidbody* body = rb.Get()) body->SetKinematic(true);
}

void Money::OnTriggerEnter(const eng::TriggerContact& contact) {
    if (!BladeAIHand::Cuts(contact.other, Owner())) return;
    // Already cut in this step by another blade: its box went off with the first cut.
    if (eng::BoxCollider* box = boxCollider.Get(); box && !box->IsEnabled()) return;
    eng::SceneObject& note = Owner();

    // Everything the cut needs, checked before anything changes: a cut that cannot finish
    // leaves the note as it was (visible, cuttable, listed) and counts nothing.
    float value = ValueOf(note.Tag());
    if (value <= 0.0f)
        eng::FailSetup("tag \"%.*s\" is not a banknote's", static_cast<int>(note.Tag().size()), note.Tag().data());
    ObjectPooler* pooler = ObjectPooler::Instance.Get();
    eng::Require(pooler, "no ObjectPooler in the scene");
    MoneyManager* moneyManager = MoneyManager::Instance();
    eng::Require(moneyManager, "no MoneyManager in the scene");
    eng::MeshRenderer& model = ModelRenderer(note);

    eng::Vec3 position = note.Position();
    eng::Vec3 d = contact.other.Position() - position;
    // A blade exactly at the note's centre gives no direction: turn the pieces upright then.
    eng::Vec3 n = eng::Dot(d, d) > 1e-12f ? eng::Normalize(d) : eng::Vec3(0.0f, 1.0f, 0.0f);
    eng::Quat rotation = eng::LookRotation(eng::Vec3(n.x, n.y, 0.0f));
    eng::MaterialPtr mat = model.Material();
    eng::Quat vfxRot = eng::LookRotation(n);

    pooler->SpawnSlicedMoney(mat, rotation, "Sliced", position, note.Tag(), position, vfxRot);
    // Written after the sliced note is handed out and just before the count, so the count
    // always uses this note's value even when several notes are cut in one step.
    moneyManager->moneyObjectValue = value;

    Vibrations::Medium();
    Sounds::Cut();
    Sounds::Ring();
    if (MoneySpawner* spawner = moneySpawner.Get()) {
        auto& list = spawner->moneys;
        auto it = std::find_if(list.begin(), list.end(), [&](const eng::Ref<eng::SceneObject>& m) {
            return m.Id() == note.Id();
        });
        if (it != list.end()) list.erase(it);
    }
    model.SetEnabled(false);
    if (eng::BoxCollider* box = boxCollider.Get()) box->SetEnabled(false);
    StartRoutine(SetActiveObject(true));
    moneyManager->CreateCurrentMoney(2, true, position);
    eng::Stats::Add("cuts");
}

}  // namespace game
