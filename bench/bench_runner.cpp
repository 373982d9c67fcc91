// Runs level 1's runner at the richest waves (four notes, every denomination) for ten minutes
// of game time with the tutorial over, and counts heap allocations per frame after the level
// has started (target: 0 on frames without a tax note or bomb; those two are made by copy).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "content/SceneList.h"
#include "engine/core/Engine.h"
#include "engine/core/Stats.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/runner/MoneySpawner.h"

namespace {
std::atomic<uint64_t> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

    uint64_t total = 0, worst = 0, framesWithAllocations = 0;
    int64_t hazards = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Frames; ++i) {
        int64_t hazardsBefore = eng::Stats::Get("spawned.Tax") + eng::Stats::Get("spawned.Bomb");
        uint64_t before = allocations.load();
        engine.Tick(Dt);
        uint64_t n = allocations.load() - before;
        int64_t hazardsNow = eng::Stats::Get("spawned.Tax") + eng::Stats::Get("spawned.Bomb");
        if (hazardsNow != hazardsBefore) {
            hazards += hazardsNow - hazardsBefore;
            continue;   // a tax note or bomb is a fresh copy by design
        }
        total += n;
        framesWithAllocations += n > 0;
        if (n > worst) worst = n;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int64_t launched = 0;
    for (const char* tag : game::MoneySpawner::DenominationTags)
        launched += eng::Stats::Get(std::string("launched.") + tag);
    std::printf("runner_notes_launched: %lld\n", static_cast<long long>(launched));
    std::printf("runner_hazards: %lld\n", static_cast<long long>(hazards));
    std::printf("runner_allocations_per_frame: %.4f\n", double(total) / Frames);
    std::printf("runner_frames_with_allocations: %llu\n", static_cast<unsigned long long>(framesWithAllocations));
    std::printf("runner_worst_frame_allocations: %llu\n", static_cast<unsigned long long>(worst));
    std::printf("runner_ms_per_frame: %.4f\n", ms / Frames);
    return 0;
}
