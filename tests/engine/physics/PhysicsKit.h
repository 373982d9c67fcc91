// Shared pieces of the physics tests: a component that counts the trigger contacts it hears,
// and shortcuts for bodies and colliders.
#pragma once

#include <string>
#include <vector>

#include "engine/frame/Engine.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace eng::test {

constexpr float Step = Time::FixedStep;

struct Heard {
    Engine::TriggerPhase phase;
    std::string self;
    std::string other;
    Collider* otherCollider;
    Collider* selfCollider;
    uint64_t frame;
};

// Counts and records every trigger contact its object hears.
class TriggerLog : public Cloneable<TriggerLog> {
public:
    int enters = 0, stays = 0, leaves = 0;
    std::vector<Heard> heard;
    int Total() const { return enters + stays + leaves; }
    void Clear() {
        enters = stays = leaves = 0;
        heard.clear();
    }
    // Phases heard from the object named other, as letters: "ESSSL".
    std::string With(const std::string& other) const {
        std::string s;
        for (const Heard& h : heard)
            if (h.other == other) s += h.phase == Engine::TriggerPhase::Enter ? 'E' : h.phase == Engine::TriggerPhase::Stay ? 'S' : 'L';
        return s;
    }

protected:
    void Note(Engine::TriggerPhase phase, const TriggerContact& c) {
        heard.push_back({phase, Owner().Name(), c.other.Name(), c.otherCollider, c.selfCollider, GetEngine().Time().frameCount});
    }
    void OnTriggerEnter(const TriggerContact& c) override { ++enters; Note(Engine::TriggerPhase::Enter, c); }
    void OnTriggerStay(const TriggerContact& c) override { ++stays; Note(Engine::TriggerPhase::Stay, c); }
    void OnTriggerLeave(const TriggerContact& c) override { ++leaves; Note(Engine::TriggerPhase::Leave, c); }
};

// One frame of exactly one physics step.
inline void StepOnce(TestWorld& w, int steps = 1) { w.Tick(steps, Step); }

inline SceneObject& Place(TestWorld& w, const char* name, Vec3 at) {
    SceneObject& o = w.Spawn(name);
    o.SetPosition(at);
    return o;
}

inline BoxCollider& AddBox(SceneObject& o, Vec3 size, bool trigger = false) {
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

inline SphereCollider& AddSphere(SceneObject& o, float radius, bool trigger = false) {
    auto& s = o.AddComponent<SphereCollider>();
    s.SetRadius(radius);
    s.SetTrigger(trigger);
    return s;
}

}  // namespace eng::test
