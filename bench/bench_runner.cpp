// Runs level 1's runner at the richest waves (four notes, every denomination) for ten minutes
// of game time with the tutorial over, and counts heap allocations per frame after the level
// has started: every malloc of the process (Bullet's and operator new's alike).
//
// Frames fall in two kinds. Hazard frames do work for a tax note or bomb, which are fresh
// copies of their templates by design: the frame that makes one, the frame whose physics step
// first puts its body in the world, and the frame that destroys it. Every other frame is a
// note frame: pooled notes handed out, launched, flying, falling and hidden again (target: 0).
#include <chrono>
#include <cstdio>
#include <string>

#include "content/SceneList.h"
#include "engine/core/Engine.h"
#include "engine/core/Stats.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frame/Tags.h"
#include "game/runner/MoneySpawner.h"
#include "tests/support/HeapCount.h"

namespace {

int64_t HazardsSpawned() { return eng::Stats::Get("spawned.Tax") + eng::Stats::Get("spawned.Bomb"); }

// Tells the bench when a physics step ran and when a hazard is destroyed. Registered after the
// physics world, so its step turn comes after the world's.
class HazardWatch final : public eng::Subsystem {
public:
    bool stepped = false;
    bool hazardDestroyed = false;
    void PhysicsStep(float) override { stepped = true; }
    void ObjectDestroyed(eng::SceneObject& object) override {
        if (object.CompareTag(game::Tags::Tax) || object.CompareTag(game::Tags::Bomb)) hazardDestroyed = true;
    }
};

}  // namespace

int main() {
    constexpr float Dt = 1.0f / 60.0f;
    constexpr int WarmUp = 120;
    constexpr int Frames = 60 * 600;
    eng::SettingsStore store;
    store.OpenInMemory();
    store.SetInt("Level", 1);   // the level flow stores it; with 0 the target is already met
    store.SetInt("TutorialShowed", 2);
    store.SetInt("UpgradeMoneyCount", 4);
    store.SetInt("MoneyUpgrade", 8);
    eng::EngineServices services;
    services.store = &store;
    eng::Engine engine(services);
    eng::PhysicsWorld physics(engine);
    HazardWatch watch;
    engine.AddSubsystem(watch);
    const auto& scenes = content::ShippedScenes();
    for (const auto& s : scenes) engine.AddScene(s.name, s.build);
    engine.LoadSceneNow(1);
    for (int i = 0; i < WarmUp; ++i) engine.Tick(Dt);
    auto* spawner = engine.FindFirstObjectOfType<game::MoneySpawner>();
    if (!spawner) {
        std::puts("error: no MoneySpawner in level 1");
        return 1;
    }
    spawner->isGameStart = true;
    for (int i = 0; i < WarmUp; ++i) engine.Tick(Dt);

    uint64_t noteTotal = 0, noteWorst = 0, noteFramesWithAllocations = 0, noteFrames = 0;
    uint64_t noteAfterFirstMinute = 0;   // the recycled lists reach their peak in the first minute
    uint64_t hazardTotal = 0, hazardFrames = 0;
    int64_t hazards = 0;
    bool bodyPending = false;   // a hazard made, its body not yet built by a physics step
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Frames; ++i) {
        const int64_t hazardsBefore = HazardsSpawned();
        watch.stepped = watch.hazardDestroyed = false;
        const uint64_t before = eng::test::HeapAllocations();
        engine.Tick(Dt);
        const uint64_t n = eng::test::HeapAllocations() - before;
        const int64_t made = HazardsSpawned() - hazardsBefore;
        hazards += made;
        const bool built = bodyPending && watch.stepped;
        if (built) bodyPending = false;
        if (made > 0) bodyPending = true;   // the routines that make hazards run after the frame's steps
        if (made > 0 || built || watch.hazardDestroyed) {
            ++hazardFrames;
            hazardTotal += n;
            continue;
        }
        ++noteFrames;
        noteTotal += n;
        noteFramesWithAllocations += n > 0;
        if (i >= 60 * 60) noteAfterFirstMinute += n;
        if (n > noteWorst) noteWorst = n;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int64_t launched = 0;
    for (const char* tag : game::MoneySpawner::DenominationTags)
        launched += eng::Stats::Get(std::string("launched.") + tag);
    engine.RemoveSubsystem(watch);
    std::printf("runner_frames: %d\n", Frames);
    std::printf("runner_notes_launched: %lld\n", static_cast<long long>(launched));
    std::printf("runner_note_frames: %llu\n", static_cast<unsigned long long>(noteFrames));
    std::printf("runner_allocations_per_note_frame: %.4f\n", noteFrames ? double(noteTotal) / double(noteFrames) : 0.0);
    std::printf("runner_note_frames_with_allocations: %llu\n", static_cast<unsigned long long>(noteFramesWithAllocations));
    std::printf("runner_worst_note_frame_allocations: %llu\n", static_cast<unsigned long long>(noteWorst));
    std::printf("runner_note_allocations_after_first_minute: %llu\n", static_cast<unsigned long long>(noteAfterFirstMinute));
    std::printf("runner_hazards: %lld\n", static_cast<long long>(hazards));
    std::printf("runner_hazard_frames: %llu\n", static_cast<unsigned long long>(hazardFrames));
    std::printf("runner_allocations_per_hazard: %.1f\n", hazards ? double(hazardTotal) / double(hazards) : 0.0);
    std::printf("runner_ms_per_frame: %.4f\n", ms / Frames);
    return 0;
}
