// A platform of the stack (and the lead, so that the first platform can attach to it). Loose,
// it carries the tag "Platform" with this component disabled; chained, it is "Untagged",
// follows the lead's x with a lag that grows along the chain, and its parent constraint keeps
// it one unit behind the element in front. A chained platform (or the lead) that touches a
// loose one takes it into the chain right behind itself and pays one unit into the bank.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/physics/ParentConstraint.h"
#include "engine/routines/Routine.h"
#include "engine/tween/TweenSystem.h"

namespace game {

class MainPlatformManager;

class PlatformManager : public eng::Cloneable<PlatformManager> {
public:
    static constexpr float LagStep = 0.05f;                        // seconds of lag per place in the chain
    static constexpr eng::Vec3 FollowOffset{0.0f, 0.0f, 1.0f};     // a follower's place in its source's axes
    static constexpr float WaveScale = 1.5f;                       // a platform's scale at the wave's peak
    static constexpr float WaveLeadScale = 1.2f;                   // the lead's parent's scale at the peak
    static constexpr float WaveTweenSeconds = 0.1f;
    static constexpr float WaveStepSeconds = 0.03f;
    // The throw: whole-number x in [-5, 5), z forward by 7 to 14, two hops of 2 in 0.5 s.
    static constexpr int ThrowMinX = -5;
    static constexpr int ThrowMaxXExclusive = 5;
    static constexpr int ThrowMinDz = 7;
    static constexpr int ThrowMaxDz = 14;
    static constexpr float ThrowJumpHeight = 2.0f;
    static constexpr int ThrowJumps = 2;
    static constexpr float ThrowSeconds = 0.5f;

    eng::ConstraintSource cs;    // attaches a follower to this platform
    eng::ConstraintSource cs2;   // re-attaches this platform's old follower to a newcomer
    eng::Ref<eng::SceneObject> player;                    // the lead, found by the tag "Player"
    eng::Vec3 velocity{0.0f};                             // state of the sideways smoothing
    float movementTime = 0.1f;                            // smooth time of the sideways follow, seconds
    eng::Ref<MainPlatformManager> mainPlatformManager;    // the lead's chain
    eng::Ref<PlatformManager> platformManager;            // the platform most recently attached behind this one
    float startingY = 0.0f;                               // world y when the platform was created

    // Attaches platform right behind this one (this one must be in the chain); its old
    // follower re-attaches to the newcomer, the lags are renumbered and a scale wave runs.
    void ParentCons(eng::SceneObject& platform);
    // The wave from the tail toward the lead: each element swells and settles, 0.03 s apart.
    eng::Routine StackScaleWave();
    // Throws this platform and every one after it off the chain (nothing when not in it).
    void ThrowPlatforms();
    // Sends this platform flying forward; it is loose again when it lands.
    void ThrowThis();
    // Throws every platform after this one and destroys this one (nothing when not in it).
    void ThrowPlatformsForMoneyDoor();
    void DeactivateParentConstraint();
    // Leaves the chain and is destroyed, with a warning pulse; its follower is left as it is.
    // The lead stays at place 0: on the lead it logs a line and changes nothing.
    void DeleteThis();
    // Leaves the chain, its follower re-attached to the element in front, and is destroyed
    // (nothing when not in the chain).
    void DeletePlatform();

    void OnCloned(const eng::CloneMap& map) override;

protected:
    void OnCreate() override;
    void OnFrame(float dt) override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;

private:
    // The scale tween a wave runs on this element (on the lead: its parent's), and which wave
    // runs it: a newer wave takes the element over, and the older one leaves it alone.
    eng::Tween waveTween_;
    uint32_t waveId_ = 0;

    // Lags k x LagStep for every element after the lead.
    static void RenumberLags(MainPlatformManager& chain);
    // Points constraint at source alone, one unit behind it, and switches it on.
    static void Follow(eng::ParentConstraint& constraint, const eng::ConstraintSource& source);
};

}  // namespace game
