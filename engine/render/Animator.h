// An animation controller: named bool parameters and states whose small procedural clips move,
// turn, scale or tint a target object relative to its own pose. A clip's pose is an offset laid
// over whatever else moves the target (a finger, physics, a mover), never a pose that replaces
// it: each frame the last offset is taken off and the new one put on. The first state whose bool
// condition holds plays; a state without a condition plays when no other does. Switching
// states blends over the new state's fade time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace eng {

// What a clip adds to the target's rest pose at one moment.
struct AnimPose {
    Vec3 position{0.0f};        // local offset, world units
    Vec3 eulerDegrees{0.0f};    // local rotation added after the rest rotation
    Vec3 scale{1.0f};           // multiplies the rest scale
    Color tint = Color::White();  // multiplies the MeshRenderer tints under the target
    static AnimPose Blend(const AnimPose& a, const AnimPose& b, float t);
};

// A clip: the pose at t seconds since its state began.
using AnimClip = std::function<AnimPose(float t)>;

struct AnimState {
    std::string name;
    std::string whenBool;       // plays while this parameter equals whenValue; empty: the fallback
    bool whenValue = true;
    AnimClip clip;              // none: the rest pose
    std::string target;         // child path below the animator's object; empty: the object itself
    float fade = 0.1f;          // seconds to blend in
};

class Animator : public Cloneable<Animator> {
public:
    // Set-up (scene building): parameters and states.
    void AddBool(std::string name, bool initial = false);
    void AddState(AnimState state);

    // Sets a bool parameter; an unknown name logs one line and changes nothing.
    void SetBool(std::string_view name, bool value);
    // An unknown name logs one line and reads false.
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The state playing now ("" before the first frame or without states) and its time.
    const std::string& CurrentState() const;
    float StateTime() const { return stateTime_; }
    // The pose being applied now (after blending).
    const AnimPose& CurrentPose() const { return pose_; }
    // Advances by dt seconds and applies the pose; the engine calls it after every frame.
    void Advance(float dt);

protected:
    void OnCloned(const class CloneMap& map) override;
    void OnStart() override;
    void OnAfterFrame(float dt) override;
    void OnDisable() override;

private:
    struct Param {
        std::string name;
        bool value = false;
    };
    struct Target {
        std::size_t state = 0;           // the first state naming this target: its path is that state's
        SceneObject* object = nullptr;   // resolved when the animator starts
        AnimPose applied;                // the offset on the target now
        Quat appliedTurn{1.0f, 0.0f, 0.0f, 0.0f};   // EulerDegrees of applied.eulerDegrees, once worked out
        bool turnKnown = false;
        Vec3 restScale{1.0f};            // to come back from a clip that scaled to zero
    };
    const Param* Find(std::string_view name) const;
    int ChooseState() const;
    Target* TargetOf(const AnimState& s);
    void Apply(Target& target, const AnimPose& pose);

    std::vector<Param> params_;
    std::vector<AnimState> states_;
    std::vector<int> whenParam_;   // per state, its parameter's place in params_ when it had one (-1: by name)
    std::vector<Target> targets_;
    int current_ = -1;
    float stateTime_ = 0.0f;
    AnimPose pose_;
    AnimPose fadeFrom_;
    bool started_ = false;
};

// Ready-made clips for content.
namespace AnimClips {
AnimClip Still();
// Up-and-down hop of height world units, steps per second (a walk).
AnimClip Bob(float height, float stepsPerSecond, float leanDegrees = 0.0f);
// Slow breathing scale (an idle).
AnimClip Breathe(float amount, float perSecond);
// Tint alternating between white and color, flashes per second (the "blur" flash).
AnimClip Flash(Color color, float flashesPerSecond);
// Scale pulse from 1 to 1 + amount and back, pulses per second.
AnimClip Pulse(float amount, float perSecond);
// A finger's swipe shown in a loop: from -reach to +reach (a local offset, world units) with an
// ease in and out, fading in at the start of each sweep and out at its end, sweeps per second.
AnimClip Sweep(Vec3 reach, float sweepsPerSecond);
}  // namespace AnimClips

}  // namespace eng
