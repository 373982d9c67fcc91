// Parameters, state choice, blending and the ready-made clips of the animation controller.
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

// Angles are mixed number by number, not along the shortest turn: halfway from 350 to 10 degrees
// is 180. t is not clamped here; Advance passes 0 to 1.
AnimPose AnimPose::Blend(const AnimPose& a, const AnimPose& b, float t) {
    AnimPose r;
    r.position = glm::mix(a.position, b.position, t);
    r.eulerDegrees = glm::mix(a.eulerDegrees, b.eulerDegrees, t);
    r.scale = glm::mix(a.scale, b.scale, t);
    r.tint = Color::Lerp(a.tint, b.tint, t);
    return r;
}

// Adding a known name only resets its value, so names stay unique and the indices in whenParam_
// stay valid.
void Animator::AddBool(std::string name, bool initial) {
    for (Param& p : params_)
        if (p.name == name) {
            p.value = initial;
            return;
        }
    params_.push_back({std::move(name), initial});
}

void Animator::AddState(AnimState state) {
    // Parameters are only ever added or set, so a state's stays where it was found.
    const Param* p = state.whenBool.empty() ? nullptr : Find(state.whenBool);
    // whenParam_ runs parallel to states_. It holds an index, since a growing params_ may move its
    // elements. -1 makes ChooseState search by name, so a parameter added after the state still
    // works.
    whenParam_.push_back(p ? static_cast<int>(p - params_.data()) : -1);
    states_.push_back(std::move(state));
    targets_.reserve(states_.size());   // an animator first shown in play starts without allocating
}

void Animator::OnCloned(const CloneMap& map) {
    (void)map;
    targets_.reserve(states_.size());   // a copy of a vector keeps none of its room
}

const Animator::Param* Animator::Find(std::string_view name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

void Animator::SetBool(std::string_view name, bool value) {
    if (const Param* p = Find(name)) {
        // The cast only undoes the const that Find adds; this method is not const, so the
        // parameter may be changed.
        const_cast<Param*>(p)->value = value;
        return;
    }
    // The name is a string_view and may lack a terminator, so its length is passed along.
    Log::Line("Animator on '%s': no bool parameter '%.*s'", Owner().Path().c_str(), static_cast<int>(name.size()),
              name.data());
}

bool Animator::GetBool(std::string_view name) const {
    if (const Param* p = Find(name)) return p->value;
    Log::Line("Animator on '%s': no bool parameter '%.*s'", Owner().Path().c_str(), static_cast<int>(name.size()),
              name.data());
    return false;
}

const std::string& Animator::CurrentState() const {
    // Gives the returned reference something lasting to refer to when no state is active.
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : none;
}

// The first conditional state whose parameter matches wins, so the order of AddState calls is the
// priority. A state without a condition is used only when none matches, even if it was added
// first. -1 means that nothing fits.
int Animator::ChooseState() const {
    int fallback = -1;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const AnimState& s = states_[i];
        if (s.whenBool.empty()) {
            if (fallback < 0) fallback = static_cast<int>(i);
            continue;
        }
        const int at = whenParam_[i];
        const Param* p = at >= 0 ? &params_[static_cast<std::size_t>(at)] : Find(s.whenBool);
        if (p && p->value == s.whenValue) return static_cast<int>(i);
    }
    return fallback;
}

// States that share a target name share one entry, found through the first state that named it.
// Null means that the child was missing at OnStart.
Animator::Target* Animator::TargetOf(const AnimState& s) {
    for (Target& t : targets_)
        if (states_[t.state].target == s.target) return t.object ? &t : nullptr;
    return nullptr;
}

void Animator::OnStart() {
    targets_.clear();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const AnimState& s = states_[i];
        bool known = false;
        // One entry per target name keeps a single record of the applied pose, however many states
        // move that object. Missing children get an entry as well, so each is logged once.
        for (const Target& t : targets_) known = known || states_[t.state].target == s.target;
        if (known) continue;
        Target t;
        t.state = i;
        t.object = s.target.empty() ? &Owner() : Owner().FindChild(s.target);
        if (!t.object)
            Log::Line("Animator on '%s': state '%s' animates a missing child '%s'", Owner().Path().c_str(), s.name.c_str(),
                      s.target.c_str());
        else
            t.restScale = t.object->LocalScale();
        targets_.push_back(t);
    }
    started_ = true;
}

// Takes out the pose applied last time and puts in the new one, so movement by other code is kept.
// At height 1.2 with 0.2 applied, a pose of 0.5 gives 1.5.
void Animator::Apply(Target& target, const AnimPose& pose) {
    SceneObject& o = *target.object;
    AnimPose& was = target.applied;
    if (pose.position != was.position) o.SetLocalPosition(o.LocalPosition() - was.position + pose.position);
    if (pose.eulerDegrees != was.eulerDegrees) {
        // The turn on now is the one put on last time: kept rather than worked out again.
        const Quat before = target.turnKnown ? target.appliedTurn
                                             : EulerDegrees(was.eulerDegrees.x, was.eulerDegrees.y, was.eulerDegrees.z);
        const Quat now = EulerDegrees(pose.eulerDegrees.x, pose.eulerDegrees.y, pose.eulerDegrees.z);
        // The rotation is base * before, so multiplying by the inverse of before leaves base, and
        // now is put on that. Normalizing keeps rounding errors from building up over many frames.
        o.SetLocalRotation(glm::normalize(o.LocalRotation() * glm::inverse(before) * now));
        target.appliedTurn = now;
        target.turnKnown = true;
    }
    if (pose.scale != was.scale) {
        // Dividing by the old factor recovers the object's own scale: 2.4 under 1.2 is 2, and a
        // new factor of 0.5 gives 1. A factor near zero cannot be divided out, so the scale noted
        // at OnStart stands in.
        Vec3 base = o.LocalScale();
        for (int i = 0; i < 3; ++i)
            base[i] = std::fabs(was.scale[i]) > 1e-6f ? base[i] / was.scale[i] : target.restScale[i];
        o.SetLocalScale(base * pose.scale);
    }
    // The tint is not recorded because it is set outright each time, not combined with what the
    // renderers had.
    was.position = pose.position;
    was.eulerDegrees = pose.eulerDegrees;
    was.scale = pose.scale;
    // Tints every renderer below the target; no allocation (a walk with an explicit stack would need one).
    struct Tinter {
        static void Run(SceneObject& node, Color c) {
            if (auto* r = node.GetComponent<MeshRenderer>()) r->tint = c;
            for (std::size_t i = 0; i < node.ChildCount(); ++i) Run(node.Child(i), c);
        }
    };
    Tinter::Run(o, pose.tint);
}

void Animator::Advance(float dt) {
    if (!started_ || states_.empty()) return;
    int next = ChooseState();
    // next can be -1 when no state fits; std::max(next, 0) keeps the comparison below within
    // states_.
    if (next != current_) {
        // Blend from the pose shown now, unless the new state animates another object.
        fadeFrom_ = current_ >= 0 && states_[static_cast<std::size_t>(current_)].target ==
                                         states_[static_cast<std::size_t>(std::max(next, 0))].target
                        ? pose_
                        : AnimPose{};
        if (current_ >= 0 && next >= 0 &&
            states_[static_cast<std::size_t>(current_)].target != states_[static_cast<std::size_t>(next)].target) {
            // Later frames pose only the new state's object, so the old one must be put back to
            // rest now.
            if (Target* old = TargetOf(states_[static_cast<std::size_t>(current_)])) Apply(*old, AnimPose{});
        }
        current_ = next;
        // dt is not added on the frame of a change. With a fade the weight is then 0, and this
        // frame still shows the starting pose.
        stateTime_ = 0.0f;
    } else {
        stateTime_ += dt;
    }
    if (current_ < 0) return;
    const AnimState& s = states_[static_cast<std::size_t>(current_)];
    AnimPose target = s.clip ? s.clip(stateTime_) : AnimPose{};
    // With a 0.2 s fade, 0.05 s into the state gives a weight of 0.25. A fade of zero skips the
    // division and shows the clip at once.
    float w = s.fade > 0.0f ? std::min(1.0f, stateTime_ / s.fade) : 1.0f;
    pose_ = AnimPose::Blend(fadeFrom_, target, w);
    if (Target* t = TargetOf(s)) Apply(*t, pose_);
}

void Animator::OnAfterFrame(float dt) { Advance(dt); }

void Animator::OnDisable() {
    // Leave the targets at rest, as a stopped controller would.
    for (Target& t : targets_)
        if (t.object) Apply(t, AnimPose{});
    // With no current state, the next Advance chooses afresh and fades in from the rest pose,
    // which is what the targets now show.
    current_ = -1;
}

namespace AnimClips {

AnimClip Still() {
    return [](float) { return AnimPose{}; };
}

// The lambda captures its settings by value, so the clip outlives this call. t is the time since
// the state was entered, so a clip starts from 0 on each entry.
AnimClip Bob(float height, float stepsPerSecond, float leanDegrees) {
    return [=](float t) {
        AnimPose p;
        float phase = 2.0f * Pi * stepsPerSecond * t;
        // The absolute value turns each half wave into one hop: at 2 steps per second there are
        // two hops a second, while the signed sine below rolls to one side on one step and to the
        // other on the next.
        p.position.y = height * std::abs(std::sin(phase * 0.5f));
        p.eulerDegrees = Vec3(leanDegrees, 0.0f, 4.0f * std::sin(phase * 0.5f));
        return p;
    };
}

AnimClip Breathe(float amount, float perSecond) {
    return [=](float t) {
        AnimPose p;
        // Runs from 0 up to 1 and back once per cycle, starting at 0 with no slope, so the clip
        // begins at the rest pose without a jerk.
        float s = 0.5f - 0.5f * std::cos(2.0f * Pi * perSecond * t);
        // The sides shrink by half of what the height gains, which roughly keeps the volume: an
        // amount of 0.1 peaks at 1.1 tall and 0.95 wide.
        p.scale = Vec3(1.0f - 0.5f * amount * s, 1.0f + amount * s, 1.0f - 0.5f * amount * s);
        return p;
    };
}

AnimClip Flash(Color color, float flashesPerSecond) {
    return [=](float t) {
        AnimPose p;
        float s = 0.5f - 0.5f * std::cos(2.0f * Pi * flashesPerSecond * t);
        p.tint = Color::Lerp(Color::White(), color, s);
        return p;
    };
}

AnimClip Pulse(float amount, float perSecond) {
    return [=](float t) {
        AnimPose p;
        float s = 0.5f - 0.5f * std::cos(2.0f * Pi * perSecond * t);
        p.scale = Vec3(1.0f + amount * s);
        return p;
    };
}

AnimClip Sweep(Vec3 reach, float sweepsPerSecond) {
    return [=](float t) {
        AnimPose p;
        // Subtracting the floor keeps the fraction: at 0.5 sweeps per second, 3 seconds is 1.5
        // sweeps, so phase is 0.5.
        const float phase = t * sweepsPerSecond - std::floor(t * sweepsPerSecond);   // 0..1 in each sweep
        // The stroke takes the first 70% of a sweep; the rest is the finger lifted, out of sight.
        const float stroke = std::min(phase / 0.7f, 1.0f);
        const float eased = stroke * stroke * (3.0f - 2.0f * stroke);
        // Maps 0..1 to -1..1, so the stroke runs from -reach to +reach around the rest position.
        // Phase 0.35 is the middle of the stroke, with no offset.
        p.position = reach * (eased * 2.0f - 1.0f);
        const float fadeIn = std::min(phase / 0.12f, 1.0f);
        // Alpha falls from 1 at phase 0.7 through 0.5 at 0.75 to 0 at 0.8. The jump back to -reach
        // happens when phase wraps, while alpha is 0, and fadeIn then starts from 0.
        const float fadeOut = phase < 0.7f ? 1.0f : std::max(0.0f, 1.0f - (phase - 0.7f) / 0.1f);
        p.tint.a = fadeIn * fadeOut;
        return p;
    };
}

}  // namespace AnimClips
}  // namespace eng
