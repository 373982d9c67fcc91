// The run controller: sets the level's target, watches the run's money, offers the move into
// the idle world when the target is reached, and moves the run's money into the bank after it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"

namespace eng {
class Button;
class Camera;
class Label;
}  // namespace eng

namespace game {

class Blade;
class MoneySpawner;

class GManager : public eng::Cloneable<GManager> {
public:
    // The pile keeps room for this many pieces from the start, so cuts allocate nothing.
    static constexpr std::size_t PileCapacity = 1024;
    // Whole money moved into the bank per frame of the transfer.
    static constexpr float TransferStep = 100.0f;

    eng::Ref<MoneySpawner> moneySpawner;           // found by type when the controller starts
    int32_t targetMoney = 0;                       // the level's target (scene value kept for level 0 or below)
    int32_t increasedTargetMoney = 10;             // scene data; nothing reads it
    eng::Ref<eng::Label> targetMoneyText;          // the target label; counts down during the transfer
    eng::Ref<eng::SceneObject> mainCamera;         // the runner's camera object; hidden at the transition
    eng::Ref<eng::SceneObject> secondCamera;       // scene data; nothing reads it
    eng::Ref<eng::SceneObject> nextLevelButton;    // the idle world's next-level button; shown at the transition
    eng::Ref<eng::SceneObject> levelImage;         // the runner's level image; hidden at the transition
    eng::Ref<eng::Camera> cam;                     // switched to perspective at the transition
    eng::Ref<eng::SceneObject> upgradeButtons;     // "Canvas/UpgradeButtons", found when the controller starts
    eng::Ref<eng::SceneObject> idle1;              // the three rooms of the idle world
    eng::Ref<eng::SceneObject> idle2;
    eng::Ref<eng::SceneObject> idle3;
    int32_t whichIdle = 1;                         // the room being furnished, 1 to 3
    // The pile of cut pieces; an entry may name a destroyed piece (it reads as empty).
    std::vector<eng::Ref<eng::SceneObject>> slicedMoneyList;
    eng::Ref<eng::SceneObject> panel;              // a runner panel; hidden at the transition
    eng::Ref<eng::Label> currentMoney;             // scene data; nothing reads it
    bool isInProcess = false;                      // the transfer has started (once per scene)
    eng::Ref<eng::SceneObject> currentMoneyText;   // the run's money label object; hidden at the transition
    eng::Ref<eng::SceneObject> goalText;           // shown with the target label; hidden when the transfer ends
    float temp = 0.0f;                             // scene data; nothing reads it
    eng::Ref<eng::Button> idleTransitionButton;    // the offer's button
    eng::Ref<eng::SceneObject> idleTransition;     // the offer: shown while the target is reached
    eng::Ref<eng::SceneObject> loadingScreen;      // covers the switch for 2 s
    bool isFinished = false;                       // the offer has been taken
    bool moneyTransfer = false;                    // the transfer may start (3 s after the transition)
    eng::Ref<Blade> blade;                         // found by type when the controller starts
    // The idle world's own interface (its joystick); shown at the transition, so a touch
    // steers the character only once the idle world is on screen.
    eng::Ref<eng::SceneObject> idleInterface;
    // What the transfer has moved into the bank in this scene (the level-complete screen tells it).
    float bankedThisLevel = 0.0f;

    // Takes the offer: switches the scene from the runner to the idle world.
    void IdleTransition();
    // Moves into the bank at once what the transfer has still to move, for a player who leaves
    // the level before the count-down is over; nothing when the offer was not taken.
    void FinishTransfer();
    // What this level puts in the bank: what the transfer moved, and what it still owes (all
    // of it reaches the bank when the level is left, however soon).
    float BankedThisLevel() const;
    // Shows the room numbered whichIdle and hides the other two; other numbers change nothing.
    void SetIdleArea();

    // Timed routines started by the controller itself.
    eng::Routine MoneyTransfer();
    eng::Routine MoneyTransferSetTrue();
    eng::Routine CloseLoadingScreen();

    // The target of a stored level number; levels above 5 raise the stored "TargetMoney" by
    // 50000 first. Level 0 or below gives sceneValue.
    static int32_t TargetForLevel(int32_t level, int32_t sceneValue);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnCloned(const eng::CloneMap& map) override;

private:
    int32_t loggedWhichIdle_ = INT32_MIN;          // the diagnostic lines are written when these change
    int32_t loggedIdleArea_ = INT32_MIN;
};

}  // namespace game
