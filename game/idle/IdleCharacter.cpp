// The idle character's contacts: pick-ups, pay-zone requests once per stop, the ball shelf.
#include "game/idle/IdleCharacter.h"

#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "engine/ui/UiImage.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Tags.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/Vibrations.h"
#include "game/idle/BallDistributorManager.h"
#include "game/idle/BuyNewArea.h"
#include "game/idle/IdleClock.h"
#include "game/idle/JoystickControl.h"
#include "game/idle/MoneyInstantiateSystem.h"
#include "game/idle/UpgradeArea.h"

namespace game {
namespace {

// Turns trigger contacts into the character's actions. Entering a money pick-up banks it, while
// staying in a pay zone or at the ball shelf acts only once the joystick is released. Leaving
// restores the zone's tint or hides the full message. The onProcess flag limits a stop to one
// payment request and is shared with JoystickControl, which clears it as soon as the stick moves.
// The paying effect runs on copies made at start, which InstantiateMoney picks from.
constexpr float InsideAlpha = 200.0f / 255.0f;
constexpr float OutsideAlpha = 100.0f / 255.0f;
constexpr float BallPace = 0.3f;   // seconds; a ball is taken only when strictly more have passed

bool IsPayZone(const eng::SceneObject& o) { return o.CompareTag(Tags::UpgradeSpeed) || o.CompareTag(Tags::NewArea); }

}  // namespace

void IdleCharacter::OnCreate() { stackingBallList.reserve(StackCapacity); }

void IdleCharacter::OnStart() {
    playerJoystick = Owner().GetComponent<JoystickControl>();
    eng::SceneObject* anchor = Owner().FindChild("MoneyStackPoint");
    // A direct child is preferred; the deeper search runs only when there is none.
    if (!anchor) anchor = Owner().FindDescendant("MoneyStackPoint");
    ballStackPoint = anchor;
    ballDistributorManager = GetEngine().FindFirstObjectOfType<BallDistributorManager>();
    if (fullText) fullText->SetActive(false);
    // The paying effect's copies, made now so that a payment makes none; each makes its notes.
    if (const eng::SceneObject* effect = moneyInstantiateSystem.Get())
        for (auto& slot : payingEffects_) {
            eng::SceneObject& copy = GetEngine().Instantiate(*effect);
            copy.SetActive(false);
            // The slot stays empty if the template has no MoneyInstantiateSystem, and
            // InstantiateMoney passes over empty slots.
            slot = copy.GetComponent<MoneyInstantiateSystem>();
        }
    if (!playerJoystick) eng::FailSetup("no JoystickControl on its object: add one beside the IdleCharacter");
    if (!anchor) eng::FailSetup("no child \"MoneyStackPoint\": add an empty child named \"MoneyStackPoint\" where the stack stands");
}

void IdleCharacter::SetMoney(eng::SceneObject& other) {
    // The position is copied first, so nothing has to be read from the pick-up after it is handed
    // to Destroy.
    const eng::Vec3 where = other.Position();
    GetEngine().Destroy(other);
    MoneyManager* manager = MoneyManager::Instance();
    if (!manager) eng::FailSetup("the scene has no MoneyManager");
    manager->CreateMoney(1, true, where);
}

void IdleCharacter::InstantiateMoney() {
    if (!moneyInstantiateSystem)
        eng::FailSetup("moneyInstantiateSystem is not set: point it at the paying effect's template");
    eng::Engine& engine = GetEngine();
    for (auto& slot : payingEffects_) {
        MoneyInstantiateSystem* effect = slot.Get();
        // A copy counts as at rest only when it has stopped playing and its object is inactive
        // again.
        if (!effect || effect->IsPlaying() || effect->Owner().IsActiveSelf()) continue;
        eng::SceneObject& object = effect->Owner();
        object.SetPosition(Owner().Position());
        object.SetRotation(eng::IdentityQuat());
        object.SetActive(true);
        effect->Play();
        return;
    }
    // Reached when no slot is at rest, for example on a fifth payment while four copies still
    // play. This extra object is not kept in payingEffects_, so it is scheduled for destruction
    // once its lifetime is over.
    eng::SceneObject& object =
        engine.Instantiate(*moneyInstantiateSystem, Owner().Position(), eng::IdentityQuat(), nullptr);
    object.SetActive(true);
    if (auto* effect = object.GetComponent<MoneyInstantiateSystem>()) effect->Play();
    engine.Destroy(object, MoneyInstantiateSystem::Lifetime);
}

void IdleCharacter::SetBackgroundAlpha(eng::SceneObject& zone, float alpha) {
    eng::SceneObject* background = zone.FindChild("Canvas/ImageBg");
    eng::UiImage* image = background ? background->GetComponent<eng::UiImage>() : nullptr;
    if (!image)
        eng::FailSetup("pay zone '%s' has no image \"Canvas/ImageBg\"", zone.Path().c_str());
    image->color.a = alpha;
}

void IdleCharacter::OnTriggerEnter(const eng::TriggerContact& contact) {
    eng::SceneObject& other = contact.other;
    // A pick-up already on its way out is ignored, so a further contact cannot bank it twice.
    if (!other.CompareTag(Tags::Money) || other.IsBeingDestroyed()) return;
    Vibrations::Light();
    Sounds::PickUp();
    SetMoney(other);
}

void IdleCharacter::OnTriggerStay(const eng::TriggerContact& contact) {
    eng::SceneObject& other = contact.other;
    // Comes before the joystick test, so a zone brightens even when the character merely walks
    // through it.
    if (IsPayZone(other)) SetBackgroundAlpha(other, InsideAlpha);
    if (!playerJoystick || !playerJoystick->isRelase) return;

    if (other.CompareTag(Tags::UpgradeSpeed)) {
        if (onProcess) return;
        UpgradeArea* zone = other.GetComponent<UpgradeArea>();
        if (!zone) eng::FailSetup("zone '%s' tagged \"UpgradeSpeed\" has no UpgradeArea", other.Path().c_str());
        zone->SetMoneyToUpgradeArea();
        // Stay contacts keep coming while the character stands here, and without this flag each
        // would send another request. Both kinds of pay zone share it, so where two overlap, only
        // the first one reached is asked during a stop.
        onProcess = true;
    } else if (other.CompareTag(Tags::NewArea)) {
        if (onProcess) return;
        BuyNewArea* zone = other.GetComponent<BuyNewArea>();
        if (!zone) eng::FailSetup("zone '%s' tagged \"NewArea\" has no BuyNewArea", other.Path().c_str());
        zone->UnlockNewArea();
        onProcess = true;
    } else if (other.CompareTag(Tags::RafBallArea)) {
        TakeBall();
    }
}

void IdleCharacter::TakeBall() {
    const float now = static_cast<float>(IdleClock(GetEngine()));
    if (!(now - lastCollectionTime > BallPace)) return;
    const std::size_t n = stackingBallList.size();
    // A negative limit becomes 0 before the cast, which would otherwise turn -1 into an enormous
    // capacity.
    const std::size_t max = maxBallCount < 0 ? 0 : static_cast<std::size_t>(maxBallCount);
    if (n > max) return;
    // With a limit of 6, a stack of 5 takes another ball, 6 shows the full message, and 7 or more,
    // possible if the limit is lowered, does nothing.
    if (n == max) {
        if (fullText) fullText->SetActive(true);
        return;
    }
    if (!ballDistributorManager)
        eng::FailSetup("the scene has no BallDistributorManager");
    ballDistributorManager->GetBall();
    // Stamped only after a ball is requested, so waiting at a full stack does not delay the next
    // one.
    lastCollectionTime = now;
}

void IdleCharacter::OnTriggerLeave(const eng::TriggerContact& contact) {
    eng::SceneObject& other = contact.other;
    if (IsPayZone(other)) {
        Vibrations::Light();
        // Leaving re-arms the request, as moving the stick does.
        onProcess = false;
        SetBackgroundAlpha(other, OutsideAlpha);
    } else if (other.CompareTag(Tags::RafBallArea)) {
        if (fullText) fullText->SetActive(false);
    }
}

void IdleCharacter::OnCloned(const eng::CloneMap&) {
    stackingBallList.clear();
    // A copied vector need not keep its source's capacity, so the room for StackCapacity entries
    // is reserved again.
    stackingBallList.reserve(StackCapacity);
    payingEffects_ = {};   // a copy makes its own when it starts
}

}  // namespace game
