// Plays level 1's idle world in the shipped scene after the move from the runner and counts
// heap allocations per frame (every malloc of the process): walking with the joystick, with a
// full stack of balls swaying behind, and standing in a part-payment zone while it takes its
// instalments (target: 0 for all three). What once made copies is counted per use: a ball taken
// onto the stack, and the paying effect of a speed purchase with its 8 notes (their copies are
// made when the level loads).
//
// Then the whole game for ten minutes at seeds 1 and 2, each on a fresh store: as
// paperfall --headless --bot plays it (the runner, then the idle world once the offer is taken;
// split by half), and as the autoplay plays it (both halves, level after level; the frames in
// which a scene is replaced are counted apart). Allocations are those of the game's frames
// after the first minute (the bot's runner: after its first second), not those of the player's
// choice of touches. --trace writes the call
// stack of each of them to stderr (addr2line -e BINARY OFFSET names a frame).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/common/Autoplay.h"
#include "app/common/Bot.h"
#include "app/common/GameSession.h"
#include "content/scenes/SceneList.h"
#include "engine/frame/Engine.h"
#include "engine/frame/Subsystem.h"
#include "engine/input/TouchTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/idle/IdleCharacter.h"
#include "tests/support/HeapCount.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;

struct Idle {
    eng::Engine& engine;
    eng::TouchTracker& touches;
    bool held = false;

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(Dt);
    }
    // Holds the stick toward (x right, y up) in screen terms, a full throw.
    void Steer(eng::Vec2 direction) {
        const eng::Vec2 origin(540.0f, 500.0f);
        if (!held) {
            touches.Press(1, origin);
            engine.Tick(Dt);
            held = true;
        }
        touches.MoveTo(1, origin + direction * 300.0f);
    }
    void Release() {
        if (held) touches.Release(1);
        held = false;
    }
    eng::SceneObject& Player() { return *engine.FindByName("Player"); }
    void StandAt(const char* object, eng::Vec3 offset = eng::Vec3(0.0f)) {
        Release();
        const eng::Vec3 p = engine.FindByName(object)->Position() + offset;
        Player().SetPosition(eng::Vec3(p.x, 3.2f, p.z));
    }
    // Frames counted, and their allocations; the frames in which a money pick-up is taken (and
    // destroyed) are among them, and also counted apart.
    uint64_t frames = 0, allocations = 0, worst = 0;
    uint64_t pickUpFrames = 0, pickUpAllocations = 0;
    void Count(int n) {
        for (int i = 0; i < n; ++i) {
            const float bank = game::MoneyManager::Instance()->money;
            const uint64_t before = eng::test::HeapAllocations();
            engine.Tick(Dt);
            const uint64_t made = eng::test::HeapAllocations() - before;
            if (game::MoneyManager::Instance()->money > bank) {
                ++pickUpFrames;
                pickUpAllocations += made;
            }
            ++frames;
            allocations += made;
            if (made > worst) worst = made;
        }
    }
};

void Print(const char* name, const Idle& idle) {
    std::printf("idle_%s_frames: %llu\n", name, static_cast<unsigned long long>(idle.frames));
    std::printf("idle_%s_allocations_per_frame: %.4f\n", name,
                idle.frames ? double(idle.allocations) / double(idle.frames) : 0.0);
    std::printf("idle_%s_worst_frame_allocations: %llu\n", name, static_cast<unsigned long long>(idle.worst));
    if (idle.pickUpFrames)
        std::printf("idle_%s_pick_up_frames: %llu, allocations: %llu\n", name,
                    static_cast<unsigned long long>(idle.pickUpFrames), static_cast<unsigned long long>(idle.pickUpAllocations));
}

// The shipped idle world, walked and paid in by hand.
bool PlayIdleWorld() {
    eng::SettingsStore store;
    store.OpenInMemory();
    store.SetInt("Level", 1);
    store.SetInt("TutorialShowed", 2);
    store.SetFloat("CurrentMoney", 500.0f);   // the goal is reached as the scene starts
    eng::TouchTracker touches;
    eng::EngineServices services;
    services.store = &store;
    services.input = &touches;
    eng::Engine engine(services);
    eng::PhysicsWorld physics(engine);
    eng::UiSystem ui(engine);
    for (const auto& s : content::ShippedScenes()) engine.AddScene(s.name, s.build);
    engine.LoadSceneNow(1);
    Idle idle{engine, touches};
    idle.Ticks(5);
    auto* gm = engine.FindFirstObjectOfType<game::GManager>();
    auto* player = engine.FindFirstObjectOfType<game::IdleCharacter>();
    if (!gm || !player) {
        std::puts("error: level 1 has no run controller or idle character");
        return false;
    }
    // The start tap, then the offer taken; the transfer banks the goal within 4 s.
    touches.Press(0, eng::Vec2(540.0f, 1500.0f));
    idle.Ticks(1);
    touches.Release(0);
    idle.Ticks(2);
    gm->IdleTransition();
    idle.Ticks(4 * 60);
    game::MoneyManager::Instance()->IncreaseMoneyAndWrite(100000.0f);

    // Warm-up: the stack fills (each ball a copy), walking and turning once, a few instalments.
    const uint64_t beforeBalls = eng::test::HeapAllocations();
    idle.StandAt("RafBallArea");
    idle.Ticks(3 * 60);
    const uint64_t ballAllocations = eng::test::HeapAllocations() - beforeBalls;
    const std::size_t balls = player->stackingBallList.size();
    for (eng::Vec2 d : {eng::Vec2(1, 0), eng::Vec2(0, -1), eng::Vec2(-1, 0), eng::Vec2(0, 1)}) {
        idle.Steer(d);
        idle.Ticks(30);
    }
    idle.StandAt("NewAreaRight");
    idle.Ticks(20);

    Idle walking{engine, touches};
    idle.StandAt("RafBallArea", eng::Vec3(0.0f, 0.0f, -3.0f));
    idle.Ticks(2);
    for (int lap = 0; lap < 5; ++lap)
        for (eng::Vec2 d : {eng::Vec2(1, 0.3f), eng::Vec2(-0.2f, -1), eng::Vec2(-1, 0), eng::Vec2(0.3f, 1)}) {
            idle.Steer(d);
            walking.Count(30);
        }
    Idle paying{engine, touches};
    idle.StandAt("NewAreaRight");
    idle.Ticks(1);
    const float bankBefore = game::MoneyManager::Instance()->money;
    paying.Count(60);
    const float paid = bankBefore - game::MoneyManager::Instance()->money;

    // A speed purchase: its paying effect (a copy with 8 note copies) over its 3 s.
    const uint64_t beforeEffect = eng::test::HeapAllocations();
    idle.StandAt("UpgradeSpeed");
    idle.Ticks(4 * 60);
    const uint64_t effectAllocations = eng::test::HeapAllocations() - beforeEffect;

    Print("walking_with_stack", walking);
    Print("paying_instalments", paying);
    std::printf("idle_paid_while_counting: %.0f\n", static_cast<double>(paid));
    std::printf("idle_balls_stacked: %zu\n", balls);
    std::printf("idle_allocations_per_stacked_ball: %.1f\n", balls ? double(ballAllocations) / double(balls) : 0.0);
    std::printf("idle_allocations_per_paying_effect: %llu\n", static_cast<unsigned long long>(effectAllocations));
    return true;
}

// Allocations over a set of frames of one run.
struct Tally {
    uint64_t frames = 0, allocations = 0, framesWithAllocations = 0, worst = 0, first = 0;
    void Add(uint64_t frame, uint64_t made) {
        ++frames;
        allocations += made;
        if (made == 0) return;
        if (framesWithAllocations++ == 0) first = frame;
        worst = std::max(worst, made);
    }
    void Add(const Tally& other) {
        if (other.framesWithAllocations && (!framesWithAllocations || other.first < first)) first = other.first;
        frames += other.frames;
        allocations += other.allocations;
        framesWithAllocations += other.framesWithAllocations;
        worst = std::max(worst, other.worst);
    }
    void Print(const std::string& name) const {
        const char* n = name.c_str();
        std::printf("%s_frames: %llu\n", n, static_cast<unsigned long long>(frames));
        std::printf("%s_allocations_per_frame: %.4f\n", n, frames ? double(allocations) / double(frames) : 0.0);
        std::printf("%s_allocations: %llu\n", n, static_cast<unsigned long long>(allocations));
        std::printf("%s_frames_with_allocations: %llu\n", n, static_cast<unsigned long long>(framesWithAllocations));
        std::printf("%s_worst_frame_allocations: %llu\n", n, static_cast<unsigned long long>(worst));
        if (framesWithAllocations)
            std::printf("%s_first_frame_with_allocations: %llu\n", n, static_cast<unsigned long long>(first));
    }
};

// Tells the frame in which a scene is replaced (the autoplay's next level and the move into the
// idle world); that frame and the next, where the new scene's objects start, build the level.
class LoadWatch : public eng::Subsystem {
public:
    explicit LoadWatch(eng::Engine& engine) : engine_(engine) {}
    void SceneUnloading() override { loadFrame = engine_.Time().frameCount; }
    bool Loading(uint64_t frame) const { return loadFrame && (frame == loadFrame || frame == loadFrame + 1); }
    uint64_t loadFrame = 0;

private:
    eng::Engine& engine_;
};

enum class Player { Bot, Autoplay };

// Ten minutes of the game played headless from a fresh store at seed: by the expert bot as
// paperfall --headless --bot --seed N plays it (the runner, then the idle world once the offer
// is taken), or by the autoplay (both halves, level after level). Counts the allocations of the
// game's frames (not those of the player's choice of touches) after the first minute.
bool Play(Player player, uint64_t seed, bool trace) {
    // The bot leaves the runner after about 44 s, so its runner frames are counted from the
    // runner's first second rather than the first minute.
    constexpr uint64_t Frames = 10 * 60 * 60, FirstMinute = 60 * 60, FirstSecond = 60;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("paperfall-bench-idle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    app::AppOptions options;
    options.headless = true;
    options.bot = player == Player::Bot;
    options.autoplay = player == Player::Autoplay;
    options.seed = seed;
    options.settingsPath = (folder / "settings.store").string();
    Tally runner, idleWorld, loads;
    uint64_t ran = 0;
    bool tookTheOffer = false;
    {
        app::GameSession session(options);
        std::string error;
        if (!session.Start(error)) {
            std::printf("error: %s\n", error.c_str());
            return false;
        }
        LoadWatch watch(session.Engine());
        session.Engine().AddSubsystem(watch);
        eng::HeadlessHost host(session.Engine(), session.Touches());
        std::optional<app::Bot> bot;
        std::optional<app::Autoplay> autoplay;
        if (player == Player::Bot) bot.emplace(session.Engine(), session.Touches(), app::Bot::Style::Expert());
        else autoplay.emplace(session.Engine(), session.Touches(), 1000, seed);
        // A frame's allocations are those since the player's last turn ended.
        uint64_t mark = eng::test::HeapAllocations();
        host.SetHook([&](uint64_t frame) {
            const uint64_t made = eng::test::HeapAllocations() - mark;
            const bool inRunner = bot && !bot->TookTheOffer();
            const uint64_t countFrom = inRunner ? FirstSecond : FirstMinute;
            if (trace) {
                eng::test::TraceAllocations(false);
                if (frame > countFrom && made)
                    std::fprintf(stderr, "frame %llu: the %llu allocations above\n", static_cast<unsigned long long>(frame),
                                 static_cast<unsigned long long>(made));
            }
            if (frame > countFrom) {
                if (watch.Loading(frame)) loads.Add(frame, made);
                else if (inRunner) runner.Add(frame, made);
                else idleWorld.Add(frame, made);
            }
            const bool more = bot ? (bot->AfterFrame(frame), true) : autoplay->AfterFrame(frame);
            if (trace && frame >= (bot && !bot->TookTheOffer() ? FirstSecond : FirstMinute))
                eng::test::TraceAllocations(true);
            mark = eng::test::HeapAllocations();
            return more;
        });
        ran = host.Run(Frames);
        tookTheOffer = bot && bot->TookTheOffer();
        eng::test::TraceAllocations(false);
        session.Engine().RemoveSubsystem(watch);
    }
    std::filesystem::remove_all(folder);
    if (ran != Frames) {
        std::printf("error: the run ended after %llu frames\n", static_cast<unsigned long long>(ran));
        return false;
    }
    const std::string name = (player == Player::Bot ? "bot_seed" : "autoplay_seed") + std::to_string(seed);
    if (player == Player::Bot) {
        if (!tookTheOffer) std::printf("error: the bot never took the offer into the idle world\n");
        Tally whole = runner;
        whole.Add(idleWorld);
        whole.Print(name);
        runner.Print(name + "_runner");
        idleWorld.Print(name + "_idle_world");
    } else {
        idleWorld.Print(name);
        loads.Print(name + "_scene_loads");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
        } else {
            std::fprintf(stderr, "usage: bench_idle [--trace]   (--trace: on stderr, the call stack of each allocation the "
                                 "whole-game runs count)\n");
            return 2;
        }
    }
    // Each part plays in a process of its own, so that none finds what another warmed up.
    std::fflush(stdout);
    const auto inChild = [](auto part) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool ok = part();
            std::fflush(stdout);
            std::_Exit(ok ? 0 : 1);
        }
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    bool ok = inChild([] { return PlayIdleWorld(); });
    for (Player player : {Player::Bot, Player::Autoplay})
        for (uint64_t seed : {1, 2}) ok = inChild([&] { return Play(player, seed, trace); }) && ok;
    return ok ? 0 : 1;
}
