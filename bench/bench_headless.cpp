// How many times faster than real time the game runs headless, as paperfall --headless runs it
// (session start-up included, a fresh store each run): the expert bot's 36 000 frames (ten
// minutes of play) and the recorded first run's 9000 frames. Each is played --repeat times
// (3 by default) and the median wall time is printed, with the speed against 60 frames a
// second, and the share of it the physics world's steps take (contacts delivered included). The
// fastest run's speed is printed too: on a shared machine the others lose time to neighbours. The
// first run's report is checked against the kept one, so a faster run that plays differently
// shows here too. Each run is also split where its runner gives way to the idle world (the
// bot's ten minutes are mostly idle world), and the first run's processor time over its wall
// time is printed: above 1 only while a second thread works beside the first.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sched.h>
#include <time.h>
#include <unistd.h>

#include "app/common/Bot.h"
#include "app/common/GameSession.h"
#include "app/common/Report.h"
#include "engine/frame/Engine.h"
#include "engine/frame/Subsystem.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessHost.h"
#include "game/frame/GManager.h"

namespace {

constexpr double FramesPerSecond = 60.0;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Played {
    double seconds = 0.0;
    double cpuSeconds = 0.0;       // user + system of every thread of the process
    double physicsSeconds = 0.0;
    double runnerSeconds = 0.0;    // from the first frame to the move into the idle world
    double idleSeconds = 0.0;      // from the move to the last frame
    uint64_t runnerFrames = 0;
    std::string report;
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Notes the frame at which the level's run controller makes its move into the idle world, and
// the wall time from the first frame to it (the session's start-up left out).
class HalfWatch : public eng::Subsystem {
public:
    explicit HalfWatch(eng::Engine& engine) : engine_(engine) {}
    void ApplyConstraints() override {
        if (frames) return;
        if (!started_) {
            started_ = true;
            start_ = std::chrono::steady_clock::now();
        }
        const auto* run = engine_.FindFirstObjectOfType<game::GManager>();
        if (!run || !run->isFinished) return;
        frames = engine_.Time().frameCount;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    double SecondsSinceFirstFrame() const {
        return started_ ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() : 0.0;
    }
    uint64_t frames = 0;
    double seconds = 0.0;

private:
    eng::Engine& engine_;
    bool started_ = false;
    std::chrono::steady_clock::time_point start_;
};

// Added after the physics world, so its turn follows each of the world's steps.
class PhysicsClock : public eng::Subsystem {
public:
    explicit PhysicsClock(const eng::PhysicsWorld* world) : world_(world) {}
    void PhysicsStep(float dt) override {
        (void)dt;
        if (world_) seconds += world_->Stats().lastStepSeconds;
    }
    double seconds = 0.0;

private:
    const eng::PhysicsWorld* world_;
};

// One headless run on a store of its own under folder; script may be empty.
Played PlayOnce(const std::filesystem::path& folder, const std::string& script, bool withBot, uint64_t frames) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    app::AppOptions options;
    options.headless = true;
    options.bot = withBot;
    options.seed = 1;
    options.settingsPath = (folder / "settings.store").string();
    eng::InputScript input;
    std::string error;
    if (!input.Parse(script, error)) {
        std::fprintf(stderr, "bench_headless: the input does not parse: %s\n", error.c_str());
        std::exit(1);
    }
    Played played;
    {
        app::GameSession session(options);
        if (!session.Start(error)) {
            std::fprintf(stderr, "bench_headless: %s\n", error.c_str());
            std::exit(1);
        }
        PhysicsClock clock(session.Engine().Find<eng::PhysicsWorld>());
        session.Engine().AddSubsystem(clock);
        HalfWatch halves(session.Engine());
        session.Engine().AddSubsystem(halves);
        eng::HeadlessHost host(session.Engine(), session.Touches());
        host.SetScript(&input);
        std::optional<app::Bot> bot;
        if (withBot) {
            bot.emplace(session.Engine(), session.Touches(), app::Bot::Style::Expert());
            host.SetHook([&](uint64_t frame) {
                bot->AfterFrame(frame);
                return true;
            });
        }
        const uint64_t ran = host.Run(frames);
        played.report = app::BuildReport(session, ran);
        played.physicsSeconds = clock.seconds;
        played.runnerFrames = halves.frames ? halves.frames : ran;
        const double runSeconds = halves.SecondsSinceFirstFrame();
        played.runnerSeconds = halves.frames ? halves.seconds : runSeconds;
        played.idleSeconds = runSeconds - played.runnerSeconds;
        session.Engine().RemoveSubsystem(halves);
        session.Engine().RemoveSubsystem(clock);
    }
    played.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    played.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    std::filesystem::remove_all(folder);
    return played;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_headless [--repeat N]\n");
            return 2;
        }
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("paperfall-bench-headless-" + std::to_string(::getpid()));
    const std::string firstRun = ReadText(std::string(PF_APP_TESTS) + "/level1-first-run.input");
    const std::string kept = ReadText(std::string(PF_APP_TESTS) + "/golden/level1-first-run.report.json");

    constexpr uint64_t BotFrames = 36000, FirstRunFrames = 9000;
    std::vector<double> bot, first, botPhysics, firstPhysics, firstCpu;
    std::vector<double> botRunner, botIdle, firstRunner, firstIdle;   // speeds, times real time
    uint64_t botRunnerFrames = 0, firstRunnerFrames = 0;
    const auto speed = [](uint64_t frames, double seconds) { return seconds > 0.0 ? frames / FramesPerSecond / seconds : 0.0; };
    bool sameReport = true;
    for (int i = 0; i < repeat; ++i) {
        const Played botRun = PlayOnce(folder, "", true, BotFrames);
        bot.push_back(botRun.seconds);
        botPhysics.push_back(botRun.physicsSeconds / botRun.seconds);
        botRunnerFrames = botRun.runnerFrames;
        botRunner.push_back(speed(botRun.runnerFrames, botRun.runnerSeconds));
        botIdle.push_back(speed(BotFrames - botRun.runnerFrames, botRun.idleSeconds));
        const Played run = PlayOnce(folder, firstRun, false, FirstRunFrames);
        first.push_back(run.seconds);
        firstPhysics.push_back(run.physicsSeconds / run.seconds);
        firstCpu.push_back(run.cpuSeconds / run.seconds);
        firstRunnerFrames = run.runnerFrames;
        firstRunner.push_back(speed(run.runnerFrames, run.runnerSeconds));
        firstIdle.push_back(speed(FirstRunFrames - run.runnerFrames, run.idleSeconds));
        sameReport = sameReport && run.report == kept;
    }
    const double botSeconds = Median(bot), firstSeconds = Median(first);
    // With more than one, the physics world runs a busy pile's split-impulse passes on a second.
    cpu_set_t cores;
    std::printf("cores_usable: %d\n", sched_getaffinity(0, sizeof(cores), &cores) == 0 ? CPU_COUNT(&cores) : 1);
    std::printf("bot_36000_frames_s: %.3f\n", botSeconds);
    std::printf("bot_speed_x: %.1f\n", BotFrames / FramesPerSecond / botSeconds);
    std::printf("bot_best_speed_x: %.1f\n", BotFrames / FramesPerSecond / *std::min_element(bot.begin(), bot.end()));
    std::printf("bot_physics_share: %.2f\n", Median(botPhysics));
    std::printf("bot_runner_frames: %llu\n", static_cast<unsigned long long>(botRunnerFrames));
    std::printf("bot_runner_speed_x: %.1f\n", Median(botRunner));
    std::printf("bot_idle_world_speed_x: %.1f\n", Median(botIdle));
    std::printf("first_run_9000_frames_s: %.3f\n", firstSeconds);
    std::printf("first_run_speed_x: %.1f\n", FirstRunFrames / FramesPerSecond / firstSeconds);
    std::printf("first_run_best_speed_x: %.1f\n",
                FirstRunFrames / FramesPerSecond / *std::min_element(first.begin(), first.end()));
    std::printf("first_run_physics_share: %.2f\n", Median(firstPhysics));
    std::printf("first_run_cpu_over_wall: %.2f\n", Median(firstCpu));
    std::printf("first_run_runner_frames: %llu\n", static_cast<unsigned long long>(firstRunnerFrames));
    std::printf("first_run_runner_speed_x: %.1f\n", Median(firstRunner));
    std::printf("first_run_idle_world_speed_x: %.1f\n", Median(firstIdle));
    std::printf("first_run_report_as_kept: %s\n", sameReport ? "yes" : "no");
    return sameReport ? 0 : 1;
}
