// A virtual camera rig on a camera's object: optional smooth follow of a target, and a noise
// stage that shakes the camera. amplitudeGain 0 keeps the camera still; a bomb's shake sets it
// to 5 and lets it fall back to 0. The noise is a fixed sum of sines, so the same game clock
// gives the same shake on every run.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Camera;

struct CameraNoise {
    float amplitudeGain = 0.0f;      // 0 = still; scales the whole profile
    float frequencyGain = 1.0f;      // scales how fast it shakes
    float positionAmplitude = 0.05f; // world units of sideways and vertical wobble per unit of gain
    float rollAmplitude = 0.5f;      // degrees of roll per unit of gain
    float frequency = 11.0f;         // base wobble rate, Hz
};

class CameraRig : public Cloneable<CameraRig> {
public:
    CameraNoise noise;

    // Follow: when set, the camera's object eases toward target position + followOffset
    // (world axes) with the given damping time in seconds (0 = snaps), and looks at the
    // target when lookAtTarget is set.
    Ref<SceneObject> follow;
    Vec3 followOffset{0.0f, 6.0f, -6.0f};
    float followDamping = 0.15f;
    bool lookAtTarget = true;

    // The rig's camera (the Camera on the same object), nullptr when it has none.
    Camera* RigCamera() const;
    // The shake offset the noise gives at game time t (seconds) for the current gains.
    Vec3 NoisePosition(double t) const;
    float NoiseRollDegrees(double t) const;
    // Puts the camera on its follow point at once (after a teleport or a scene start).
    void SnapToTarget();

protected:
    void OnStart() override;
    void OnAfterFrame(float dt) override;
    void OnDisable() override;
};

}  // namespace eng
