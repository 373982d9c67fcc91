// Taking hazard copies in turn, and putting a taken-back copy back as its template made it.
#include "game/runner/HazardCopies.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace game {
namespace {

// The state a flight changes (poses moved by physics, a collider or renderer switched off,
// effects played or stopped), set back from the template, object by object.
void ResetFrom(eng::SceneObject& copy, const eng::SceneObject& original) {
    copy.SetLocalPosition(original.LocalPosition());
    copy.SetLocalRotation(original.LocalRotation());
    copy.SetLocalScale(original.LocalScale());
    if (auto* look = copy.GetComponent<eng::MeshRenderer>())
        if (const auto* was = original.GetComponent<eng::MeshRenderer>()) look->SetEnabled(was->IsEnabled());
    if (auto* collider = copy.GetComponent<eng::Collider>())
        if (const auto* was = original.GetComponent<eng::Collider>()) {
            collider->SetTrigger(was->IsTrigger());
            collider->SetEnabled(was->IsEnabled());
        }
    if (auto* body = copy.GetComponent<eng::Rigidbody>()) {
        body->SetVelocity(eng::Vec3(0.0f));
        body->SetAngularVelocity(eng::Vec3(0.0f));
    }
    if (auto* effect = copy.GetComponent<eng::ParticleEffect>()) effect->Stop(true);
    for (std::size_t i = 0; i < copy.ChildCount() && i < original.ChildCount(); ++i)
        ResetFrom(copy.Child(i), original.Child(i));
}

// Effects that play when a copy starts (a fuse's spark) play again from where the copy now is.
void PlayStartEffects(eng::SceneObject& copy) {
    if (auto* effect = copy.GetComponent<eng::ParticleEffect>(); effect && effect->settings.playOnStart) effect->Play();
    for (std::size_t i = 0; i < copy.ChildCount(); ++i) PlayStartEffects(copy.Child(i));
}

}  // namespace

void HazardCopies::Fill(eng::Engine& engine, const eng::SceneObject& original) {
    for (Slot& slot : slots_) {
        if (slot.copy) continue;
        eng::SceneObject& made = engine.Instantiate(original);
        made.SetActive(false);
        slot = Slot{made, false};
    }
}

eng::SceneObject& HazardCopies::Take(eng::Engine& engine, const eng::SceneObject& original, eng::Vec3 position,
                                     eng::Quat rotation, bool& served) {
    Slot& slot = slots_[next_];
    next_ = (next_ + 1) % Count;
    eng::SceneObject* copy = slot.copy.Get();
    if (copy && !copy->IsActiveSelf() && !copy->IsBeingDestroyed()) {
        ResetFrom(*copy, original);
        copy->SetPosition(position);
        copy->SetRotation(rotation);
        copy->SetActive(true);
        if (slot.served) PlayStartEffects(*copy);
        served = slot.served;
        slot.served = true;
        return *copy;
    }
    // Never filled, or the copy is still out (it then ends as a copy of its own would).
    eng::SceneObject& made = engine.Instantiate(original, position, rotation);
    slot = Slot{made, true};
    served = false;
    return made;
}

bool HazardCopies::Holds(const eng::SceneObject& copy) const {
    for (const Slot& slot : slots_)
        if (slot.copy.Get() == &copy) return true;
    return false;
}

void HazardCopies::TakeBack(eng::SceneObject& copy) {
    if (copy.IsBeingDestroyed()) return;
    for (Slot& slot : slots_) {
        if (slot.copy.Get() != &copy) continue;
        copy.SetActive(false);
        copy.ForgetReferences();
        slot.copy = &copy;
        return;
    }
}

}  // namespace game
