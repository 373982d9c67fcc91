// The rig's follow and noise stages. The noise is three sines per axis at unrelated rates,
// read at the game clock, so a shake looks random but replays identically.
#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"

namespace eng {
namespace {

// The weights 0.5, 0.3 and 0.2 add up to 1, so the result stays within -1..1 and the caller's
// amplitude is the true limit. Time stays double so that a long session does not make the motion
// coarse.
float Wobble(double t, float a, float b, float c, float phase) {
    double x = static_cast<double>(phase);
    return static_cast<float>(0.5 * std::sin(t * a + x) + 0.3 * std::sin(t * b + 2.1 * x + 1.3) +
                              0.2 * std::sin(t * c + 3.7 * x + 2.9));
}

}  // namespace

Camera* CameraRig::RigCamera() const { return Owner().GetComponent<Camera>(); }

Vec3 CameraRig::NoisePosition(double t) const {
    if (noise.amplitudeGain == 0.0f) return Vec3(0.0f);
    // Cycles per second turned into radians per second, as Wobble feeds sines.
    double w = 2.0 * Pi * noise.frequency * noise.frequencyGain;
    float a = noise.positionAmplitude * noise.amplitudeGain;
    // x and y use different rates and phases; with equal ones the shake would run along a diagonal
    // line.
    return Vec3(a * Wobble(t * w, 1.0f, 2.31f, 3.77f, 0.0f), a * Wobble(t * w, 1.13f, 2.07f, 4.19f, 1.7f), 0.0f);
}

float CameraRig::NoiseRollDegrees(double t) const {
    if (noise.amplitudeGain == 0.0f) return 0.0f;
    double w = 2.0 * Pi * noise.frequency * noise.frequencyGain;
    return noise.rollAmplitude * noise.amplitudeGain * Wobble(t * w, 0.87f, 1.93f, 3.31f, 4.1f);
}

void CameraRig::SnapToTarget() {
    SceneObject* target = follow.Get();
    if (!target) return;
    Owner().SetPosition(target->Position() + followOffset);
    if (lookAtTarget) {
        Vec3 d = target->Position() - Owner().Position();
        // Within 0.0001 units of the target there is no usable direction and normalize could give
        // NaN, so the old rotation stays. The left-handed form turns +z to the target, which is
        // the camera's forward.
        if (glm::dot(d, d) > 1e-8f) Owner().SetRotation(glm::quatLookAtLH(glm::normalize(d), Vec3(0, 1, 0)));
    }
}

void CameraRig::OnStart() { SnapToTarget(); }

void CameraRig::OnAfterFrame(float dt) {
    if (SceneObject* target = follow.Get()) {
        Vec3 goal = target->Position() + followOffset;
        // The exponential makes the follow independent of frame rate: with damping 0.5, a 0.1 s
        // frame covers 18% of the gap to a still goal, and so do two of 0.05 s. Zero or negative
        // damping jumps straight there.
        float k = followDamping <= 0.0f ? 1.0f : 1.0f - std::exp(-dt / followDamping);
        Owner().SetPosition(Owner().Position() + (goal - Owner().Position()) * k);
        if (lookAtTarget) {
            Vec3 d = target->Position() - Owner().Position();
            if (glm::dot(d, d) > 1e-8f) Owner().SetRotation(glm::quatLookAtLH(glm::normalize(d), Vec3(0, 1, 0)));
        }
    }
    if (Camera* camera = RigCamera()) {
        double t = GetEngine().Time().time;
        // The offset is replaced each frame and kept apart from the object's pose, so noise never
        // builds up in the position the follow step reads.
        camera->SetPoseOffset(NoisePosition(t), glm::angleAxis(NoiseRollDegrees(t) * Deg2Rad, Vec3(0, 0, 1)));
    }
}

void CameraRig::OnDisable() {
    // Without this the last shake would stay on the camera as a fixed tilt and shift.
    if (Camera* camera = RigCamera()) camera->SetPoseOffset(Vec3(0.0f), IdentityQuat());
}

}  // namespace eng
