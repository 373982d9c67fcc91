// Starts one timed routine and one tween per frame on each of 500 objects for 10 000 frames
// and counts heap allocations per frame after warm-up (target: 0).
#include <chrono>
#include <cstdio>

#include "engine/frame/Engine.h"
#include "tests/support/HeapCount.h"

namespace {

// Each tick runs OnFrame on every Pulser, which starts a routine and a tween without waiting for
// earlier ones, so several of both overlap on each object. main ticks the engine by hand at a
// fixed 1/60 s, first uncounted, then between two readings of the heap counter and the clock.
class Pulser : public eng::Cloneable<Pulser> {
public:
    int pulses = 0;

protected:
    void OnFrame(float) override {
        StartRoutine(Pulse());
        // Two passes of 0.05 s last 0.1 s, about six frames, so a new tween starts while earlier
        // ones still run.
        GetEngine().Tweens().Scale(Owner(), 1.1f, 0.05f).SetLoops(2, eng::LoopType::Yoyo);
    }

private:
    eng::Routine Pulse() {
        co_await eng::WaitSeconds(0.05f);
        ++pulses;
        co_await eng::WaitFrame();
    }
};

}  // namespace

int main() {
    constexpr int Objects = 500;
    constexpr int Frames = 10000;
    constexpr int WarmUp = 100;
    // Declared before the engine, which gets a pointer to it, so that it is destroyed after the
    // engine.
    eng::SettingsStore store;
    store.OpenInMemory();
    eng::EngineServices services;
    services.store = &store;
    eng::Engine engine(services);
    engine.AddScene("bench", [](eng::Engine& e, eng::Scene&) {
        for (int i = 0; i < Objects; ++i) e.CreateObject("Object" + std::to_string(i)).AddComponent<Pulser>();
    });
    engine.LoadSceneNow(0);
    // 100 frames are about 1.67 s, far longer than a routine or tween lasts, so starts and
    // finishes balance before counting.
    for (int i = 0; i < WarmUp; ++i) engine.Tick(1.0f / 60.0f);
    uint64_t before = eng::test::HeapAllocations();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Frames; ++i) engine.Tick(1.0f / 60.0f);
    auto end = std::chrono::steady_clock::now();
    uint64_t after = eng::test::HeapAllocations();
    double ms = std::chrono::duration<double, std::milli>(end - start).count() / Frames;
    std::printf("objects: %d\n", Objects);
    std::printf("frames: %d\n", Frames);
    std::printf("routines_running_at_end: %zu\n", engine.Routines().RunningCount());
    std::printf("tweens_running_at_end: %zu\n", engine.Tweens().ActiveCount());
    std::printf("frame_ms_mean: %.4f\n", ms);
    // Divided as doubles, so that rare allocations still show: 50 over 10 000 frames print 0.0050.
    std::printf("heap_allocations_per_frame: %.4f\n", static_cast<double>(after - before) / Frames);
    return 0;
}
