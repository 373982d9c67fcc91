// Walks the idle character by the on-screen joystick: every frame it moves, turns, animates
// and decides whether the stick is released, in that order. Disabled until the start tap.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class CharacterMover;
class Joystick;
}  // namespace eng

namespace game {

class IdleCharacter;

class JoystickControl : public eng::Cloneable<JoystickControl> {
public:
    // The character's height after every frame, world units.
    static constexpr float Height = 3.2f;

    eng::Ref<eng::Joystick> joystick;                  // found by its tag
    eng::Ref<eng::CharacterMover> characterController; // on the same object
    float movSpeed = 5.0f;                             // world units per second; +1 per speed level
    float rotSpeed = 720.0f;                           // degrees per second
    bool isRelase = true;                              // the stick gives no input
    eng::Ref<eng::Animator> animator;                  // with the bools "Walk" and "Idle"
    eng::Ref<IdleCharacter> idleMoneyManager;          // the IdleCharacter of "Player"

    // The start event's handler: enables the scene's JoystickControl.
    void GameStarted();
    void SetPosition();
    void SetRotation();
    void SetAnimation();
    void ConfigureIsRelase();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    void FindJoystick();
    float h_ = 0.0f;   // this frame's axes
    float v_ = 0.0f;
    float dt_ = 0.0f;
    bool tutorialOpened_ = false;
    static constexpr float StepSeconds = 0.32f;
    float stepTimer_ = 0.0f;
    static constexpr int LookupEveryFrames = 10;
    int lookupWait_ = 0;
};

}  // namespace game
