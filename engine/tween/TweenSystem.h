// Tweens: animations of a scene object's transform (or of any float) over a duration, with an
// easing (out-quad unless told), loops (mirrored or restarting) and a completion callback.
// Records come from a pool; a tween whose target is destroyed ends with it, silently.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

namespace eng {

class SceneObject;
class TweenSystem;
struct TweenRecord;

enum class LoopType { Restart, Yoyo };

// A handle to a running tween; calls on an ended tween do nothing.
class Tween {
public:
    Tween() = default;
    Tween& SetEase(Ease ease);
    // loops: total number of plays (1 = once, -1 = forever).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(InplaceFunction<void()> callback);
    // Ends the tween now; with complete, it first jumps to the end and runs its callback.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, uint32_t slot, uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}
    TweenRecord* Get() const;
    TweenSystem* system_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// One pooled tween.
struct TweenRecord {
    uint32_t generation = 1;
    bool active = false;
    bool hasTarget = false;
    uint8_t kind = 0;
    int axis = 0;
    Ref<SceneObject> target;
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    float fromValue = 0.0f;
    float toValue = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float delay = 0.0f;
    float jumpPower = 0.0f;
    int jumps = 1;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool started = false;
    InplaceFunction<void()> onComplete;
    InplaceFunction<void(float)> apply;
};

class TweenSystem {
public:
    TweenSystem();

    Tween Move(SceneObject& target, Vec3 to, float duration);
    Tween LocalMove(SceneObject& target, Vec3 to, float duration);
    // Along one world axis (0 = x, 1 = y, 2 = z); the other coordinates are left as they are.
    Tween MoveAxis(SceneObject& target, int axis, float to, float duration);
    Tween LocalMoveAxis(SceneObject& target, int axis, float to, float duration);
    Tween Scale(SceneObject& target, float to, float duration);
    Tween ScaleTo(SceneObject& target, Vec3 to, float duration);
    // Moves to `to` in numJumps arcs rising jumpPower world units above the straight path.
    Tween Jump(SceneObject& target, Vec3 to, float jumpPower, int numJumps, float duration);
    // A float from `from` to `to`, handed to apply every update; target (optional) bounds its life.
    Tween Value(SceneObject* target, float from, float to, float duration, InplaceFunction<void(float)> apply);

    // Kills every tween of target (without completing them).
    int KillTweensOf(const SceneObject& target, bool complete = false);
    void KillAll();
    // Advances every tween by dt seconds (the engine calls this once per frame).
    void Update(float dt);
    std::size_t ActiveCount() const { return active_; }

private:
    friend class Tween;
    enum class Kind : uint8_t { Move, LocalMove, MoveAxis, LocalMoveAxis, Scale, Jump, Value };
    Tween Make(Kind kind, SceneObject* target, float duration);
    void Apply(TweenRecord& r, float eased);
    void Finish(uint32_t slot, bool runCallback);
    TweenRecord* At(uint32_t slot, uint32_t generation);

    std::vector<TweenRecord> records_;
    std::vector<uint32_t> free_;
    std::size_t active_ = 0;
};

}  // namespace eng
