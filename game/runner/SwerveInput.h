// Sideways steering from the finger's horizontal movement: through the object's character
// mover, or through smoothing of the local position for an object that rides a path.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class CharacterMover;
}

namespace game {

class SwerveInput : public eng::Cloneable<SwerveInput> {
public:
    eng::Ref<eng::CharacterMover> characterController;   // own mover, taken when created
    float lastFrameFingerPositionX = 0.0f;   // pointer x (pixels) at the previous frame of the drag
    float moveInX = 0.0f;                    // pointer x movement (pixels) in the last frame; 0 after release
    eng::Vec3 swerveAmount{0.0f};            // x is a copy of moveInX
    bool isRotate = false;                   // turn toward the finger while swerving
    bool isClampX = false;                   // clamp the sideways coordinate
    float clampingBoundaryInX = 0.0f;        // half-width of the sideways range, world units
    float speedInXAxis = 0.0f;               // sideways speed per pixel of finger movement
    float speedInYAxis = 0.0f;               // vertical speed given when grounded
    float speedInZAxis = 0.0f;               // forward speed, world units per second
    bool applyGravity = false;
    float gravity = 9.8f;                    // world units per second squared
    float verticalSpeed = 0.0f;              // world units per second
    bool isPathFollower = false;             // steer the local position instead of the mover
    eng::Vec3 velocity{0.0f};                // smoothing state of the path-follower mode

    // The start event's handler: enables the scene's SwerveInput.
    void GameStarted();
    float SwerveAmount() const { return swerveAmount.x; }
    void SwerveHandler();
    void RotateToFinger();
    void RotateToZero();
    void ClampPosition();
    void ApplyGravity();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    void RotateAlong(eng::Vec3 direction);
};

}  // namespace game
