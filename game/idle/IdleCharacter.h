// What the idle character touches: money pick-ups add to the bank, a stop inside an area or
// speed-upgrade zone asks that zone for one payment, a stop at the ball shelf takes balls onto
// the stack above its back. Money is never carried: payments come straight from the bank.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace game {

class JoystickControl;
class BallDistributorManager;
class MoneyInstantiateSystem;

class IdleCharacter : public eng::Cloneable<IdleCharacter> {
public:
    // The stack never holds more than this many entries, so appending never allocates.
    static constexpr std::size_t StackCapacity = 64;
    // Copies of the paying effect made when the character starts: payments at least 3 s / 4
    // apart always find one at rest (a quicker one makes a copy of its own).
    static constexpr std::size_t PayingEffectCopies = 4;

    float lastCollectionTime = 0.0f;                        // game clock of the last ball taken, seconds
    eng::Ref<eng::SceneObject> moneyInstantiateSystem;      // the paying effect's template (hidden)
    bool onProcess = false;                                 // a zone was asked during this stop
    eng::Ref<JoystickControl> playerJoystick;               // on the same object, found when it starts
    eng::Ref<eng::SceneObject> ballStackPoint;              // child "MoneyStackPoint", found when it starts
    eng::Ref<BallDistributorManager> ballDistributorManager;   // the scene's shelf, found when it starts
    std::vector<eng::Ref<eng::SceneObject>> stackingBallList;  // the stacked balls, bottom first
    int32_t maxBallCount = 6;                               // the stack's capacity
    eng::Ref<eng::SceneObject> fullText;                    // "FULL" over the head, hidden at rest

    virtual ~IdleCharacter() = default;
    // Takes a money pick-up: removes it and adds one unit (moneyObjectValue) to the bank.
    virtual void SetMoney(eng::SceneObject& other);
    // Plays the paying effect at the character: one of its copies at rest (or a new copy when
    // all are playing), which ends 3 s later.
    void InstantiateMoney();

    void OnCloned(const eng::CloneMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;
    void OnTriggerStay(const eng::TriggerContact& contact) override;
    void OnTriggerLeave(const eng::TriggerContact& contact) override;

private:
    void SetBackgroundAlpha(eng::SceneObject& zone, float alpha);
    void TakeBall();

    std::array<eng::Ref<MoneyInstantiateSystem>, PayingEffectCopies> payingEffects_;
};

}  // namespace game
