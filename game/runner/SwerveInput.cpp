// The swerve steering's input, motion, turning, clamping and gravity.
#include "game/runner/SwerveInput.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/SetupError.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "engine/tween/Smoothing.h"
#include "game/frame/TutorialTypes.h"
#include "game/frame/UIManager.h"
#include "game/guidance/TutorialManager.h"

namespace game {

// Turns a horizontal drag into steering, once the start event has enabled the component. Each
// frame SwerveHandler reads the pointer into swerveAmount, and OnFrame then moves the object,
// turns it, clamps it and updates the vertical speed, in that order. The vertical speed worked out
// at the end of a frame is therefore used by the next frame's move.
void SwerveInput::OnCreate() {
    characterController = Owner().GetComponent<eng::CharacterMover>();
    UIManager::OnStart.Add(this, [this] { GameStarted(); });
}

void SwerveInput::OnStart() {
    TutorialManager* tutorials = TutorialManager::Instance();
    eng::Require(tutorials, "the scene has no TutorialManager");
    tutorials->OpenTutorial(TutorialTypes::Swerve, 4.0f, 0.0f);
}

void SwerveInput::GameStarted() {
    // Finds the scene's steering among disabled components too: it is placed disabled.
    if (SwerveInput* first = GetEngine().FindFirstObjectOfType<SwerveInput>()) first->SetEnabled(true);
}

void SwerveInput::SwerveHandler() {
    const eng::InputState& input = GetEngine().Input();
    if (input.pointerDown) {
        // A press only records where the finger is, so the gap since the last drag does not count
        // as movement. Pressed at 300, then held at 320 and 315, the drag gives 20 and then -5.
        lastFrameFingerPositionX = input.pointerPosition.x;
    } else if (input.pointerHeld) {
        moveInX = input.pointerPosition.x - lastFrameFingerPositionX;
        lastFrameFingerPositionX = input.pointerPosition.x;
    } else if (input.pointerUp) {
        moveInX = 0.0f;
    }
    swerveAmount.x = moveInX;
}

void SwerveInput::OnFrame(float dt) {
    SwerveHandler();
    // Finger movement is already an amount per frame, so it is scaled by a constant step; the
    // frame time would make the same drag cover different distances at different frame rates.
    const float step = eng::Time::FixedStep;
    eng::SceneObject& self = Owner();
    if (isPathFollower) {
        const eng::Vec3 p = self.LocalPosition();
        // On a path the sideways axis is the local y, and ClampPosition limits that same axis.
        const eng::Vec3 target(p.x, p.y + swerveAmount.x * speedInXAxis * step, p.z);
        self.SetLocalPosition(eng::SmoothDamp(p, target, velocity, 0.3f, dt));
    } else {
        eng::Require(characterController, "no CharacterMover on the object");
        characterController->Move(
            eng::Vec3(swerveAmount.x * speedInXAxis * step, verticalSpeed * dt, speedInZAxis * dt));
    }
    if (isRotate) {
        // The exact comparison works because a release stores 0 and a finger held still gives a
        // difference of exactly 0.
        if (swerveAmount.x == 0.0f)
            RotateToZero();
        else
            RotateToFinger();
    }
    if (isClampX) ClampPosition();
    if (applyGravity) ApplyGravity();
}

void SwerveInput::RotateAlong(eng::Vec3 direction) {
    eng::SceneObject& self = Owner();
    // A frame of 0.02 s covers a tenth of the remaining turn; from 0.2 s on, the cap makes it the
    // whole turn and no more.
    const float t = std::min(1.0f, 5.0f * GetEngine().Time().deltaTime);
    self.SetRotation(eng::Slerp(self.Rotation(), eng::LookRotation(direction), t));
}

void SwerveInput::RotateToFinger() {
    const eng::Vec3 p = Owner().Position();
    // With z fixed at 1, x sets the angle: a swerve of 3 at x 2 gives (1, 0, 1), 45 degrees off
    // forward.
    RotateAlong(eng::Vec3(swerveAmount.x - p.x, 0.0f, 1.0f));
}

void SwerveInput::RotateToZero() { RotateAlong(eng::Vec3(0.0f, 0.0f, 1.0f)); }

void SwerveInput::ClampPosition() {
    eng::SceneObject& self = Owner();
    if (isPathFollower) {
        eng::Vec3 p = self.LocalPosition();
        // The boundary must not be negative, since std::clamp needs its low limit at or below the
        // high one. At 0 it pins the object to the centre.
        p.y = std::clamp(p.y, -clampingBoundaryInX, clampingBoundaryInX);
        self.SetLocalPosition(p);
    } else {
        eng::Vec3 p = self.Position();
        p.x = std::clamp(p.x, -clampingBoundaryInX, clampingBoundaryInX);
        self.SetPosition(p);
    }
}

void SwerveInput::ApplyGravity() {
    // On the ground the speed is set afresh each frame, so falling speed does not build up while
    // standing.
    if (characterController && characterController->IsGrounded())
        verticalSpeed = speedInYAxis;
    else
        verticalSpeed -= gravity * eng::Time::FixedStep;
}

}  // namespace game
