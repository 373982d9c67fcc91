// PlatformManager: the sideways follow, the pickup, the chain's re-linking, the scale wave,
// and throwing and deleting platforms.
#include "game/runner/PlatformManager.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Smoothing.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Tags.h"
#include "game/guidance/Vibrations.h"
#include "game/runner/MainPlatformManager.h"

namespace game {
namespace {

// Keeps one platform's place in the chain behind the lead. The shared state is the lead's
// platformList: the lead sits at place 0, and a platform finds its own place with IndexOf before
// it changes anything there. A trigger contact leads to ParentCons, which edits the list, points
// the parent constraints at their new sources, renumbers the lags and starts a scale wave.
// Throwing and deleting go the other way and take entries out of the list. Each frame the platform
// smooths only its x toward the lead, while the constraint holds the rest.
PlatformManager* ManagerOf(const eng::Ref<eng::SceneObject>& element) {
    eng::SceneObject* o = element.Get();
    return o ? o->GetComponent<PlatformManager>() : nullptr;
}

}  // namespace

void PlatformManager::OnCreate() {
    eng::SceneObject& self = Owner();
    startingY = self.Position().y;
    player = GetEngine().FindWithTag(Tags::Player);
    mainPlatformManager = player ? player->GetComponent<MainPlatformManager>() : nullptr;
    if (!player)
        eng::Log::Line("PlatformManager on %s: no object tagged \"Player\"; the platform neither follows nor picks up",
                       self.Path().c_str());
    else if (!mainPlatformManager)
        eng::Log::Line("PlatformManager on %s: the lead %s has no MainPlatformManager; the platform picks nothing up",
                       self.Path().c_str(), player->Path().c_str());
    // A platform is attached to one source at a time: room for it now, none taken in play.
    if (auto* constraint = self.GetComponent<eng::ParentConstraint>()) constraint->ReserveSources(1);
}

void PlatformManager::OnCloned(const eng::CloneMap&) {
    waveTween_ = eng::Tween();   // a copy runs no wave of the original's
    waveId_ = 0;
}

// The smooth time is movementTime, so a platform at place 4 trails the lead with 0.2 s and one at
// place 1 with 0.05 s. The velocity field carries the smoothing from frame to frame and must not
// be shared or reset in between.
void PlatformManager::OnFrame(float dt) {
    eng::SceneObject* lead = player.Get();
    if (!lead) return;
    eng::SceneObject& self = Owner();
    const eng::Vec3 here = self.Position();
    // Only x moves here: y and z belong to the parent constraint.
    self.SetPosition(eng::SmoothDamp(here, eng::Vec3(lead->Position().x, here.y, here.z), velocity, movementTime, dt));
}

void PlatformManager::OnTriggerEnter(const eng::TriggerContact& contact) {
    eng::SceneObject& other = contact.other;
    // The other side must be loose and this side must not be: two loose platforms ignore each
    // other, and when a loose one meets a chained one only the chained side acts.
    if (!other.CompareTag(Tags::Platform) || Owner().CompareTag(Tags::Platform)) return;
    if (!mainPlatformManager) return;   // no lead: nothing is picked up
    if (!other.GetComponent<PlatformManager>() || !other.GetComponent<eng::ParentConstraint>())
        eng::FailSetup("%s is tagged \"Platform\" but has no PlatformManager and parent constraint; it is not "
                       "picked up",
                       other.Path().c_str());
    // Looked up before the tag changes, so a scene without a bank leaves the other platform loose
    // and the chain as it was.
    MoneyManager* money = MoneyManager::Instance();
    if (!money)
        eng::FailSetup("no MoneyManager in the scene; %s is not picked up", other.Path().c_str());
    // The tag goes first: once it is gone, a contact with a second chained platform fails the test
    // above, so one platform is inserted and paid for once.
    other.SetTag(Tags::Untagged);
    ParentCons(other);
    money->CreateMoney(1, false);   // paid even when this platform is not in the chain
}

// Example: in the chain [L, A, B], A takes N. A is at place 1, so N goes in at place 2, B is the
// old follower, and the result is [L, A, N, B] with N following A and B following N.
void PlatformManager::ParentCons(eng::SceneObject& platform) {
    MainPlatformManager* chain = mainPlatformManager.Get();
    if (!chain) return;
    auto& list = chain->platformList;
    const int i = chain->IndexOf(Owner());
    if (i < 0) return;
    PlatformManager* newcomer = platform.GetComponent<PlatformManager>();
    eng::ParentConstraint* newcomerConstraint = platform.GetComponent<eng::ParentConstraint>();
    if (!newcomer || !newcomerConstraint)
        eng::FailSetup("%s needs a PlatformManager and a parent constraint to join the chain", platform.Path().c_str());
    const std::size_t at = static_cast<std::size_t>(i) + 1;
    // Null either when this platform is the last one or when the entry's object is gone. In the
    // second case the newcomer is still inserted, and there is just nothing to re-attach.
    eng::SceneObject* follower = at < list.size() ? list[at].Get() : nullptr;
    eng::ParentConstraint* followerConstraint = follower ? follower->GetComponent<eng::ParentConstraint>() : nullptr;
    if (follower && !followerConstraint)
        eng::FailSetup("the follower %s has no parent constraint; %s is not inserted", follower->Path().c_str(),
                       platform.Path().c_str());

    // The changes begin here, after the checks on components, so a setup failure does not leave
    // the chain half linked. Enabling the newcomer starts its sideways follow.
    newcomer->SetEnabled(true);
    platformManager = newcomer;
    cs = eng::ConstraintSource{&Owner(), 1.0f};
    if (at == list.size()) {
        list.emplace_back(platform);
    } else {
        // The old follower F now follows the newcomer.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), eng::Ref<eng::SceneObject>(platform));
        cs2 = eng::ConstraintSource{&platform, 1.0f};
        if (followerConstraint) Follow(*followerConstraint, cs2);
    }
    Vibrations::Selection();
    newcomer->movementTime = static_cast<float>(list.size()) * LagStep;
    Follow(*newcomerConstraint, cs);
    // Must run after the insertion, because the places behind the newcomer have shifted. In [L, A,
    // N, B] the lags become 0.05 for A, 0.10 for N and 0.15 for B, replacing the value set just
    // above.
    RenumberLags(*chain);
    StartRoutine(StackScaleWave());
}

void PlatformManager::Follow(eng::ParentConstraint& constraint, const eng::ConstraintSource& source) {
    // The old source goes before the new one is added, so the new one lands at index 0, which the
    // offset call below addresses, and the constraint keeps to its single source.
    if (constraint.SourceCount() > 0) constraint.RemoveSource(0);
    constraint.AddSource(source);
    constraint.SetTranslationOffset(0, FollowOffset);
    constraint.SetEnabled(true);
    constraint.constraintActive = true;
}

void PlatformManager::RenumberLags(MainPlatformManager& chain) {
    // Starts at 1 because the lead has no lag to number. An entry without a manager is skipped but
    // still counts as a place.
    for (std::size_t k = 1; k < chain.platformList.size(); ++k)
        if (PlatformManager* pm = ManagerOf(chain.platformList[k])) pm->movementTime = static_cast<float>(k) * LagStep;
}

eng::Routine PlatformManager::StackScaleWave() {
    eng::TweenSystem& tweens = GetEngine().Tweens();
    // Waves of quick pickups overlap: each element follows the newest wave that reached it,
    // whatever order the tween pool updates their tweens in.
    static uint32_t lastWave = 0;
    // One counter serves all platforms, since any chained one can start a wave. The first wave is
    // number 1, which leaves 0 to mean that no wave has reached an element.
    const uint32_t wave = ++lastWave;
    for (std::size_t k = 0;; ++k) {
        // The chain and its length are read again at each step, because platforms can be thrown or
        // deleted during the wait below. With four elements, k = 0 is place 3, the tail, and k = 3
        // is place 0, the lead.
        MainPlatformManager* chain = mainPlatformManager.Get();
        if (!chain || k >= chain->platformList.size()) break;
        const std::size_t place = chain->platformList.size() - 1 - k;
        eng::SceneObject* element = chain->platformList[place].Get();
        if (!element) continue;
        const bool isLead = element == &chain->Owner();
        eng::Ref<eng::SceneObject> target = isLead ? element->Parent() : element;
        if (!target)
            eng::FailSetup("the lead %s has no parent for the scale wave to swell", element->Path().c_str());
        // Held as a Ref, like the target, because the element can be destroyed during the wait. A
        // plain pointer kept across it could dangle.
        eng::Ref<PlatformManager> holder = element->GetComponent<PlatformManager>();
        eng::Tween swell = tweens.Scale(*target, isLead ? WaveLeadScale : WaveScale, WaveTweenSeconds);
        if (PlatformManager* h = holder.Get()) {
            h->waveTween_.Kill();   // an older wave's swell or settle gives way
            h->waveTween_ = swell;
            h->waveId_ = wave;
        }
        // This wait both spaces the elements and times the settle: the swell lasts 0.1 s, but the
        // settle takes over after about 0.03 s.
        co_await eng::WaitSeconds(WaveStepSeconds);
        PlatformManager* h = holder.Get();
        if (h && h->waveId_ != wave) continue;   // a newer wave holds this element now
        // The settle takes over from the swell, as a later tween of the same scale would.
        swell.Kill();
        if (eng::SceneObject* t = target.Get()) {
            eng::Tween settle = tweens.Scale(*t, 1.0f, WaveTweenSeconds);
            // Stored so that the next wave can stop this settle as well as a swell.
            if (h) h->waveTween_ = settle;
        }
    }
}

void PlatformManager::ThrowPlatforms() {
    MainPlatformManager* chain = mainPlatformManager.Get();
    if (!chain) return;
    const int i = chain->IndexOf(Owner());
    // Example: called on B in [L, A, B, C], from is 2, B and C fly off and [L, A] remains.
    if (i < 0) return;
    // The lead stays at place 0: thrown from the lead, the chain loses every platform but the lead.
    const std::size_t from = i == 0 ? 1 : static_cast<std::size_t>(i);
    auto& list = chain->platformList;
    for (std::size_t k = from; k < list.size(); ++k)
        if (PlatformManager* pm = ManagerOf(list[k])) pm->ThrowThis();
    // Erased only after the loop: ThrowThis leaves the list alone, so the places stay valid while
    // it runs.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from), list.end());
}

// Undoes what the pickup set up: tag, component and constraint. It does not touch platformList, so
// the caller has to erase the entry.
void PlatformManager::ThrowThis() {
    eng::SceneObject& self = Owner();
    eng::Engine& engine = GetEngine();
    self.SetTag(Tags::Platform);
    SetEnabled(false);
    eng::Ref<eng::Collider> collider = self.GetComponent<eng::Collider>();
    // Off during the flight, so no contact can pick the platform up before it lands.
    if (collider) collider->SetEnabled(false);
    // The constraint has to let go before the jump starts, or it would keep pulling the platform
    // back behind its source.
    DeactivateParentConstraint();
    eng::Random& random = engine.Random();
    // A world x from -5 to 4, wherever the platform was, while dz is added to the present z: from
    // z 30 with dz 10 it lands at z 40.
    const int x = random.Range(ThrowMinX, ThrowMaxXExclusive);
    const int dz = random.RangeInclusive(ThrowMinDz, ThrowMaxDz);
    Vibrations::Rigid();
    const eng::Vec3 here = self.Position();
    engine.Tweens()
        .Jump(self, eng::Vec3(static_cast<float>(x), here.y, here.z + static_cast<float>(dz)), ThrowJumpHeight, ThrowJumps,
              ThrowSeconds)
        .OnComplete([collider] {
            if (eng::Collider* c = collider.Get()) c->SetEnabled(true);   // landed: loose again
        });
}

void PlatformManager::DeactivateParentConstraint() {
    eng::ParentConstraint* constraint = Owner().GetComponent<eng::ParentConstraint>();
    if (!constraint) return;
    constraint->constraintActive = false;
    if (constraint->SourceCount() > 0) constraint->RemoveSource(0);
    constraint->SetEnabled(false);
}

void PlatformManager::ThrowPlatformsForMoneyDoor() {
    MainPlatformManager* chain = mainPlatformManager.Get();
    if (!chain) return;
    const int i = chain->IndexOf(Owner());
    if (i < 0) return;
    if (i == 0) {
        // The lead is never paid away: the door takes the platforms behind it instead.
        ThrowPlatforms();
        return;
    }
    auto& list = chain->platformList;
    // Starts one place behind this platform, though the erase below begins at it: in [L, A, B, C],
    // called on A, B and C are thrown, A is destroyed and [L] remains.
    for (std::size_t k = static_cast<std::size_t>(i) + 1; k < list.size(); ++k)
        if (PlatformManager* pm = ManagerOf(list[k])) pm->ThrowThis();
    list.erase(list.begin() + i, list.end());
    GetEngine().Destroy(Owner());
}

void PlatformManager::DeleteThis() {
    if (MainPlatformManager* chain = mainPlatformManager.Get()) {
        const int i = chain->IndexOf(Owner());
        if (i == 0) {
            eng::Log::Line("PlatformManager on %s: DeleteThis on the lead; the lead stays", Owner().Path().c_str());
            return;
        }
        // A platform outside the chain skips the erase but still pulses and is destroyed, whereas
        // DeletePlatform does nothing in that case.
        if (i > 0) chain->platformList.erase(chain->platformList.begin() + i);
    }
    Vibrations::Warning();
    GetEngine().Destroy(Owner());
}

void PlatformManager::DeletePlatform() {
    MainPlatformManager* chain = mainPlatformManager.Get();
    if (!chain) return;
    auto& list = chain->platformList;
    const int i = chain->IndexOf(Owner());
    if (i < 0) return;
    if (i == 0) {
        eng::Log::Line("PlatformManager on %s: DeletePlatform on the lead; the lead stays", Owner().Path().c_str());
        return;
    }
    const std::size_t at = static_cast<std::size_t>(i);
    if (at + 1 < list.size()) {
        // The follower N re-attaches to the element B in front of this one.
        eng::SceneObject* front = list[at - 1].Get();
        eng::SceneObject* next = list[at + 1].Get();
        PlatformManager* nextManager = next ? next->GetComponent<PlatformManager>() : nullptr;
        eng::ParentConstraint* nc = next ? next->GetComponent<eng::ParentConstraint>() : nullptr;
        if (nextManager && nc) {
            // Off while its source is swapped; Follow switches it on again.
            nc->SetEnabled(false);
            nextManager->cs = eng::ConstraintSource{front, 1.0f};
            Follow(*nc, nextManager->cs);
        }
        list.erase(list.begin() + i);
        // Deleting A from [L, A, B, C] leaves [L, B, C], with B now following L and the lags 0.05
        // and 0.10. Deleting the last platform shifts no places, so that branch needs no
        // renumbering.
        RenumberLags(*chain);
    } else {
        list.erase(list.begin() + i);
    }
    GetEngine().Destroy(Owner());
}

}  // namespace game
