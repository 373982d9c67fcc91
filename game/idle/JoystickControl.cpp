// The joystick control's four steps: move, turn, animate, decide whether the stick is released.
#include "game/idle/JoystickControl.h"


#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Animator.h"
#include "engine/core/Math.h"
#include "engine/ui/Joystick.h"
#include "game/frame/Tags.h"
#include "game/frame/TutorialTypes.h"
#include "game/frame/UIManager.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/TutorialManager.h"
#include "game/idle/IdleCharacter.h"

namespace game {

void JoystickControl::OnCreate() {
    UIManager::OnStart.Add(this, [this] { GameStarted(); });
}

void JoystickControl::GameStarted() {
    // The control lies disabled in the scene until the start tap: the search finds disabled ones too.
    if (JoystickControl* first = GetEngine().FindFirstObjectOfType<JoystickControl>()) first->SetEnabled(true);
}

void JoystickControl::OnStart() {
    eng::Engine& engine = GetEngine();
    eng::SceneObject* player = engine.FindByName(Tags::Player);
    idleMoneyManager = player ? player->GetComponent<IdleCharacter>() : nullptr;
    animator = Owner().GetComponent<eng::Animator>();
    characterController = Owner().GetComponent<eng::CharacterMover>();
    lookupWait_ = 0;
    if (!idleMoneyManager) eng::FailSetup("no object \"Player\" with an IdleCharacter: name the player object \"Player\" and give it one");
    if (!characterController) eng::FailSetup("no CharacterMover on its object: add one beside the JoystickControl");
    FindJoystick();
}

// The joystick shows with the idle world; until it can be found the control steers with no
// input, and its "DragAndMove" hint opens in the first frame the joystick is there.
void JoystickControl::FindJoystick() {
    if (joystick) return;
    // A search of the scene by tag walks every object: a few times a second is enough.
    if (lookupWait_ > 0) {
        --lookupWait_;
        return;
    }
    lookupWait_ = LookupEveryFrames - 1;
    eng::SceneObject* object = GetEngine().FindWithTag(Tags::Joystick);
    joystick = object ? object->GetComponent<eng::Joystick>() : nullptr;
    if (!joystick || tutorialOpened_) return;
    tutorialOpened_ = true;
    TutorialManager* tutorials = TutorialManager::Instance();
    if (!tutorials) eng::FailSetup("the scene has no TutorialManager");
    tutorials->OpenTutorial(TutorialTypes::DragAndMove, 4.0f, 0.0f);
}

void JoystickControl::OnFrame(float dt) {
    FindJoystick();
    const bool live = joystick && joystick->IsActiveAndEnabled();
    h_ = live ? joystick->Horizontal() : 0.0f;
    v_ = live ? joystick->Vertical() : 0.0f;
    dt_ = dt;
    SetPosition();
    SetRotation();
    SetAnimation();
    ConfigureIsRelase();
    // A footstep every StepSeconds of walking.
    if (isRelase) {
        stepTimer_ = 0.0f;
    } else if ((stepTimer_ -= dt) <= 0.0f) {
        Sounds::Footstep();
        stepTimer_ = StepSeconds;
    }
}

void JoystickControl::SetPosition() {
    if (!characterController) eng::FailSetup("no CharacterMover on its object: add one beside the JoystickControl");
    characterController->Move(eng::Vec3(h_, 0.0f, v_) * movSpeed * dt_);
    eng::Vec3 p = Owner().Position();
    p.y = Height;
    Owner().SetPosition(p);
}

void JoystickControl::SetRotation() {
    if (isRelase) return;
    const eng::Vec3 direction(h_, 0.0f, v_);
    if (direction.x == 0.0f && direction.z == 0.0f) return;   // no facing to turn to
    eng::SceneObject& self = Owner();
    self.SetRotation(eng::RotateTowards(self.Rotation(), eng::LookRotation(direction), rotSpeed * dt_));
}

void JoystickControl::SetAnimation() {
    if (!animator) return;
    if (isRelase) {
        animator->SetBool("Walk", false);
        animator->SetBool("Idle", true);
    } else {
        animator->SetBool("Idle", false);
        animator->SetBool("Walk", true);
    }
}

void JoystickControl::ConfigureIsRelase() {
    isRelase = v_ == 0.0f && h_ == 0.0f;
    if (!isRelase && idleMoneyManager && idleMoneyManager->onProcess) idleMoneyManager->onProcess = false;
}

}  // namespace game
