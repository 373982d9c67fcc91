// The runner camera's shake: sets the rig's noise amplitude and lets it die away linearly.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class CameraRig;
}

namespace game {

class CameraShake : public eng::Cloneable<CameraShake> {
public:
    // The shake component created last; empty once its object is destroyed.
    static inline eng::Ref<CameraShake> Instance;
    // The share of a shake's amplitude kept where the player asked for reduced motion.
    static constexpr float ReducedMotionShare = 0.25f;

    eng::Ref<eng::CameraRig> virtualCamera;   // the rig on the same object
    float shakeTimer = 0.0f;                  // seconds left of the current shake
    float shakeTimerTotal = 0.0f;             // seconds, whole length of the current shake
    float startingIntensity = 0.0f;           // amplitude gain the current shake began at

    // Starts (or restarts) a shake of amplitude intensity that falls to 0 over time seconds.
    // A shake of no length (time <= 0) leaves the camera still.
    void ShakeCamera(float intensity, float time);

protected:
    void OnCreate() override;
    void OnFrame(float dt) override;

private:
    void SetGain(float gain);
};

}  // namespace game
