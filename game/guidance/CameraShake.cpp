// CameraShake: a linear fall of the rig's noise amplitude, exactly 0 on the frame the timer runs out.
#include "game/guidance/CameraShake.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/MotionPreference.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/CameraRig.h"

namespace game {

void CameraShake::OnCreate() {
    Instance = this;
    virtualCamera = Owner().GetComponent<eng::CameraRig>();
    if (!virtualCamera)
        eng::Log::Line("CameraShake on %s: no CameraRig on the object; shakes will not move the camera",
                       Owner().Path().c_str());
}

void CameraShake::SetGain(float gain) {
    if (eng::CameraRig* rig = virtualCamera.Get()) rig->noise.amplitudeGain = gain;
}

void CameraShake::ShakeCamera(float intensity, float time) {
    if (!(time > 0.0f)) {
        // Without a length the shake could never fall back, and the camera would shake for good.
        shakeTimer = 0.0f;
        shakeTimerTotal = 0.0f;
        startingIntensity = 0.0f;
        SetGain(0.0f);
        return;
    }
    // A player who asked for less motion gets a quarter of the shake: still felt, never a jolt.
    if (eng::ReducedMotion()) intensity *= ReducedMotionShare;
    SetGain(intensity);
    startingIntensity = intensity;
    shakeTimerTotal = time;
    shakeTimer = time;
}

void CameraShake::OnFrame(float dt) {
    if (shakeTimer <= 0.0f) return;
    shakeTimer -= dt;
    const float t = std::clamp(1.0f - shakeTimer / shakeTimerTotal, 0.0f, 1.0f);
    SetGain(startingIntensity + (0.0f - startingIntensity) * t);
}

}  // namespace game
