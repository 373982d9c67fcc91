// The bomb's launch, its one explosion and the removal of the pile that follows it.
#include "game/runner/Bomb.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/core/Stats.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/Tags.h"
#include "game/guidance/CameraShake.h"
#include "game/guidance/HazardHint.h"
#include "game/guidance/MoneyPopups.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/Vibrations.h"
#include "game/runner/BladeAIHand.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/PileBorder.h"

namespace game {
namespace {

// Kept between explosions, with room made when a bomb is made, so that a blast allocates
// nothing: what the blast reaches (every collider of the play area), and the bomb's effects.
constexpr std::size_t ReachRoom = 2048;
constexpr std::size_t EffectRoom = 16;
std::vector<eng::Collider*>& InReach() {
    static std::vector<eng::Collider*> list;
    return list;
}
std::vector<eng::ParticleEffect*>& Blast() {
    static std::vector<eng::ParticleEffect*> list;
    return list;
}
std::vector<eng::ParticleEffect*>& OwnEffects() {
    static std::vector<eng::ParticleEffect*> list;
    return list;
}

}  // namespace

void Bomb::OnCreate() {
    InReach().reserve(ReachRoom);
    Blast().reserve(EffectRoom);
    OwnEffects().reserve(EffectRoom);
    eng::Stats::Declare("exploded.Bomb");
}

void Bomb::OnStart() {
    eng::SceneObject& bomb = Owner();
    gManager = GetEngine().FindFirstObjectOfType<GManager>();
    sphereCollider_ = bomb.GetComponent<eng::SphereCollider>();
    rb = bomb.GetComponent<eng::Rigidbody>();
    eng::Require(rb, "no rigid body; the bomb is not launched");
    rb->AddForce(bomb.Up() * startForce * eng::Time::FixedStep, eng::ForceMode::Impulse);
    HazardHint::Met(HazardKind::Bomb);   // the first a player meets says what it costs
}

void Bomb::OnObjectSpawn() {
    if (!rb) return;
    rb->AddForce(Owner().Up() * startForce * eng::Time::FixedStep, eng::ForceMode::Impulse);
    HazardHint::Met(HazardKind::Bomb);
}

void Bomb::OnTriggerEnter(const eng::TriggerContact& contact) {
    if (!BladeAIHand::Cuts(contact.other, Owner())) return;
    // The collider goes off with the explosion; contacts already on their way in the same
    // step must not set it off again.
    if (eng::SphereCollider* sphere = sphereCollider_.Get(); sphere && !sphere->IsEnabled()) return;
    Explode();
}

void Bomb::Explode() {
    eng::SceneObject& bomb = Owner();
    eng::Engine& engine = GetEngine();

    // The bomb's own parts and the money manager, checked before anything changes: a bomb
    // that cannot explode keeps flying and costs nothing.
    eng::SphereCollider* sphere = sphereCollider_.Get();
    eng::Require(sphere, "no sphere collider; the bomb does not explode");
    auto* look = bomb.GetComponent<eng::MeshRenderer>();
    eng::Require(look, "no mesh renderer; the bomb does not explode");
    eng::SceneObject* fireballObject = bomb.FindChild(FireballName);
    eng::ParticleEffect* fireball = fireballObject ? fireballObject->GetComponent<eng::ParticleEffect>() : nullptr;
    if (!fireball)
        eng::FailSetup("no \"%s\" child with a particle effect; the bomb does not explode", FireballName);
    MoneyManager* moneyManager = MoneyManager::Instance();
    eng::Require(moneyManager, "no MoneyManager in the scene; the bomb does not explode");

    // Without a shake the explosion still counts; the scene is only missing its feedback.
    if (CameraShake* shake = CameraShake::Instance.Get())
        shake->ShakeCamera(ShakeIntensity, ShakeSeconds);
    else
        eng::Log::Line("Bomb on %s: no CameraShake in the scene; the explosion does not shake the camera",
                       bomb.Path().c_str());

    sphere->SetEnabled(false);

    std::vector<eng::Collider*>& inReach = InReach();
    const eng::Vec3 p = bomb.Position();
    if (eng::PhysicsWorld* world = engine.Find<eng::PhysicsWorld>()) world->OverlapSphere(p, radius, inReach);
    else inReach.clear();
    // A body with several colliders in reach is pushed once for each of them.
    for (eng::Collider* collider : inReach)
        if (auto* body = collider->Owner().GetComponent<eng::Rigidbody>())
            body->AddExplosionForce(power, p, radius, UpwardsModifier);
    inReach.clear();

    moneyManager->IncreaseCurrentMoneyAndWrite(moneyManager->currentMoney * PenaltyPercent / -100.0f);
    if (MoneyPopups* popups = MoneyPopups::Instance()) popups->LossPercent(static_cast<int>(PenaltyPercent), p);
    StartRoutine(DeleteMoneies());
    // The fireball, and whatever the scene put under it (a flash, a ring, debris), all at once.
    std::vector<eng::ParticleEffect*>& blast = Blast();
    fireballObject->GetComponentsInChildren(blast);
    for (eng::ParticleEffect* effect : blast) effect->Play();

    // The bomb is gone from sight: its body, and the fuse's spark with it.
    look->SetEnabled(false);
    std::vector<eng::ParticleEffect*>& effects = OwnEffects();
    bomb.GetComponentsInChildren(effects);
    for (eng::ParticleEffect* effect : effects)
        if (std::find(blast.begin(), blast.end(), effect) == blast.end()) effect->Stop(true);
    effects.clear();
    blast.clear();

    Vibrations::Failure();
    Sounds::Bomb();
    if (MoneySpawner* spawner = madeBy.Get()) spawner->TakeBackHazard(bomb, Lifetime);
    else engine.Destroy(bomb, Lifetime);
    eng::Stats::Add("exploded.Bomb");
}

eng::Routine Bomb::DeleteMoneies() {
    eng::Require(gManager, "no GManager in the scene; the pile is not removed");
    for (std::size_t i = 0;; ++i) {
        GManager* controller = gManager.Get();
        if (!controller) co_return;   // the run controller went first
        auto& pile = controller->slicedMoneyList;
        if (i >= pile.size()) {
            pile.clear();
            co_return;
        }
        // A piece already gone (cut again, or removed by another bomb) still takes its turn.
        // Retired as a piece that falls away is: gone for everyone, its cut note free to serve again.
        if (eng::SceneObject* piece = pile[i].Get()) PileBorder::Retire(*piece);
        co_await eng::WaitSeconds(DeleteInterval);
    }
}

}  // namespace game
