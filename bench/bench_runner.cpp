// Plays level 1's runner the way a player plays it, for ten minutes of game time (or
// --minutes N): the shipped scene wired as the game wires it (physics, interface, touches), the
// start tap, then a finger that sweeps the screen without pause, up and down, so that every
// note in reach is cut and cut pieces fill the pile. Tax notes are hit; of the bombs (one every
// 10 to 14 s) are dodged, or with --hit-bombs one a minute is hit. The tutorial is over, waves bring four notes and every denomination is drawn;
// the level's goal is lifted so that the run never ends.
//
// Prints the frame cost (median, p99, worst) and heap allocations over every frame after the
// first minute (every malloc of the process: Bullet's, the libraries' and operator new's), the
// bodies alive, and per minute the mean frame cost and the bodies alive, so that a leak shows
// as a cost that grows.
#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/SceneList.h"
#include "engine/frame/Engine.h"
#include "engine/core/Stats.h"
#include "engine/input/TouchTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/Denominations.h"
#include "game/frame/GManager.h"
#include "game/frame/Tags.h"
#include "game/runner/MoneySpawner.h"
#include "tests/support/HeapCount.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr int FramesPerMinute = 60 * 60;
constexpr eng::Vec2 Screen{540.0f, 960.0f};

// The finger: sweeps across the screen in SweepFrames frames, lifts for RestFrames, and comes
// back the other way a little higher or lower, climbing and falling over the middle of the
// screen where the notes fly. It cuts whatever it crosses, tax notes too, but lifts before a
// bomb, as a player does: a blast clears the table and, when its removal does not reach the end
// of the pile's list, every later piece drops out (the pile's count rule), so the pile would
// stay empty. With hitBombs it takes the next bomb once a minute, from the second minute on.
class SweepingFinger {
public:
    SweepingFinger(eng::Engine& engine, eng::TouchTracker& touches, bool hitBombs)
        : engine_(engine), touches_(touches), bombDueFrame_(hitBombs ? BombEveryFrames : UINT64_MAX), hitBombs_(hitBombs) {}

    void AfterFrame() {
        ++frame_;
        const int64_t exploded = eng::Stats::Get("exploded.Bomb");
        if (exploded != exploded_) {
            exploded_ = exploded;
            if (hitBombs_) bombDueFrame_ = frame_ + BombEveryFrames;
        }
        if (step_ < 0) {
            if (++rest_ < RestFrames) return;
            rest_ = 0;
            step_ = 0;
            leftToRight_ = !leftToRight_;
            height_ += climb_;
            if (height_ > 0.8f || height_ < 0.3f) climb_ = -climb_;
            if (BombNear(At(0.0f), At(1.0f))) {
                step_ = -1;   // this line would cross a bomb: the next one
                return;
            }
            touches_.Press(0, At(0.0f));
            return;
        }
        const eng::Vec2 next = At(static_cast<float>(step_ + 1) / SweepFrames);
        if (++step_ <= SweepFrames && !BombNear(next, At(1.0f))) {
            touches_.MoveTo(0, next);
            return;
        }
        touches_.Release(0);
        step_ = -1;
    }

private:
    static constexpr int SweepFrames = 16;
    static constexpr int RestFrames = 4;
    static constexpr uint64_t BombEveryFrames = 60 * 60;

    eng::Vec2 At(float f) const {
        const float x = leftToRight_ ? 0.05f + 0.9f * f : 0.95f - 0.9f * f;
        // A slight slant, as a thumb draws it.
        return eng::Vec2(x, height_ + 0.06f * (f - 0.5f)) * Screen;
    }

    // A bomb near the path from a to b, now or while the finger passes; never when one is due.
    bool BombNear(eng::Vec2 a, eng::Vec2 b) const {
        if (frame_ >= bombDueFrame_) return false;
        const eng::Camera* camera = eng::Camera::Main();
        if (!camera) return false;
        bool near = false;
        engine_.VisitActiveObjects([&](eng::SceneObject& o) {
            if (!o.CompareTag(game::Tags::Bomb)) return false;
            const auto* body = o.GetComponent<eng::Rigidbody>();
            const eng::Vec3 velocity = body ? body->Velocity() : eng::Vec3(0.0f);
            for (float ahead : {0.0f, 0.15f, 0.3f}) {
                const eng::Vec3 s = camera->WorldToScreenPoint(o.Position() + velocity * ahead);
                near = near || DistanceToSegment(eng::Vec2(s.x, s.y), a, b) < 0.2f * Screen.x;
            }
            return near;
        });
        return near;
    }

    static float DistanceToSegment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
        const eng::Vec2 ab = b - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const eng::Vec2 d = p - (a + t * ab);
        return std::sqrt(d.x * d.x + d.y * d.y);
    }

    eng::Engine& engine_;
    eng::TouchTracker& touches_;
    uint64_t frame_ = 0;
    uint64_t bombDueFrame_;
    bool hitBombs_;
    int64_t exploded_ = 0;
    int step_ = -1;
    int rest_ = 0;
    bool leftToRight_ = false;
    float height_ = 0.5f;
    float climb_ = 0.07f;
};

// Cut pieces lying on the table at the end of a minute.
int PileOnTable(const game::GManager& controller) {
    int n = 0;
    for (const auto& entry : controller.slicedMoneyList)
        if (const eng::SceneObject* piece = entry.Get(); piece && piece->IsActiveInHierarchy() && piece->Position().y > -6.0f &&
                                                         piece->Position().y < -3.0f)
            ++n;
    return n;
}

double Percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0.0;
    std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 10;
    bool hitBombs = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minutes") == 0 && i + 1 < argc) {
            minutes = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--hit-bombs") == 0) {
            hitBombs = true;
        } else {
            std::fprintf(stderr, "usage: bench_runner [--minutes N] [--hit-bombs]   (N from 2 to 600; default 10)\n");
            return 2;
        }
    }
    if (minutes < 2 || minutes > 600) {
        std::fprintf(stderr, "bench_runner: --minutes must be from 2 to 600\n");
        return 2;
    }
    const int frames = minutes * FramesPerMinute;

    eng::SettingsStore store;
    store.OpenInMemory();
    store.SetInt("Level", 1);
    store.SetInt("TutorialShowed", 2);     // the first cut's lesson is over
    store.SetInt("UpgradeMoneyCount", 4);  // four notes a wave
    store.SetInt("MoneyUpgrade", 8);       // every denomination in the draw
    eng::TouchTracker touches;
    touches.SetScreenSize(Screen);
    eng::EngineServices services;
    services.store = &store;
    services.input = &touches;
    services.seed = 1;
    eng::Engine engine(services);
    eng::PhysicsWorld& physics = eng::PhysicsWorld::Install(engine);
    eng::UiSystem ui(engine);
    content::RegisterScenes(engine);
    const int level = content::FindScene(engine, "level-1");
    if (level < 0) {
        std::puts("error: no scene level-1");
        return 1;
    }
    content::OpenFirstScene(engine, level);

    // The start tap, as a player gives it.
    for (int i = 0; i < 30; ++i) engine.Tick(Dt);
    touches.Press(0, Screen * 0.5f);
    engine.Tick(Dt);
    touches.Release(0);
    for (int i = 0; i < 30; ++i) engine.Tick(Dt);
    auto* spawner = engine.FindFirstObjectOfType<game::MoneySpawner>();
    auto* controller = engine.FindFirstObjectOfType<game::GManager>();
    if (!spawner || !controller || !spawner->isGameStart) {
        std::puts("error: level 1 did not start its run");
        return 1;
    }
    controller->targetMoney = std::numeric_limits<int32_t>::max();

    SweepingFinger finger(engine, touches, hitBombs);
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(frames));
    std::vector<double> minuteMs(static_cast<std::size_t>(minutes), 0.0);
    std::vector<int> minuteBodies(static_cast<std::size_t>(minutes), 0);
    std::vector<int> minutePile(static_cast<std::size_t>(minutes), 0);
    uint64_t allocations = 0, framesWithAllocations = 0, worstAllocations = 0;
    int peakBodies = 0;
    for (int i = 0; i < frames; ++i) {
        const uint64_t before = eng::test::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        engine.Tick(Dt);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const uint64_t n = eng::test::HeapAllocations() - before;
        finger.AfterFrame();
        const int minute = i / FramesPerMinute;
        minuteMs[static_cast<std::size_t>(minute)] += ms / FramesPerMinute;
        minuteBodies[static_cast<std::size_t>(minute)] = physics.Stats().bodies;
        if ((i + 1) % FramesPerMinute == 0) minutePile[static_cast<std::size_t>(minute)] = PileOnTable(*controller);
        peakBodies = std::max(peakBodies, physics.Stats().bodies);
        if (i < FramesPerMinute) continue;
        frameMs.push_back(ms);
        allocations += n;
        framesWithAllocations += n > 0;
        worstAllocations = std::max(worstAllocations, n);
    }

    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double measured = static_cast<double>(frameMs.size());
    int64_t launched = 0;
    for (const char* tag : game::DenominationTags)
        launched += eng::Stats::Get(std::string("launched.") + tag);
    std::printf("runner_minutes: %d\n", minutes);
    std::printf("runner_notes_launched: %lld\n", static_cast<long long>(launched));
    std::printf("runner_cuts: %lld\n", static_cast<long long>(eng::Stats::Get("pilePieces")));
    std::printf("runner_bombs_exploded: %lld\n", static_cast<long long>(eng::Stats::Get("exploded.Bomb")));
    std::printf("runner_frame_ms_median: %.4f\n", Percentile(sorted, 0.5));
    std::printf("runner_frame_ms_p99: %.4f\n", Percentile(sorted, 0.99));
    std::printf("runner_frame_ms_worst: %.4f\n", sorted.empty() ? 0.0 : sorted.back());
    std::printf("runner_bodies_alive: %d\n", physics.Stats().bodies);
    std::printf("runner_bodies_peak: %d\n", peakBodies);
    std::printf("runner_allocations_per_frame: %.4f\n", measured > 0 ? double(allocations) / measured : 0.0);
    std::printf("runner_frames_with_allocations: %llu\n", static_cast<unsigned long long>(framesWithAllocations));
    std::printf("runner_worst_frame_allocations: %llu\n", static_cast<unsigned long long>(worstAllocations));
    for (int m = 0; m < minutes; ++m) {
        std::printf("runner_minute_%02d_ms_per_frame: %.4f\n", m + 1, minuteMs[std::size_t(m)]);
        std::printf("runner_minute_%02d_bodies: %d\n", m + 1, minuteBodies[std::size_t(m)]);
        std::printf("runner_minute_%02d_pile: %d\n", m + 1, minutePile[std::size_t(m)]);
    }
    eng::PhysicsWorld::Uninstall(engine);
    return 0;
}
