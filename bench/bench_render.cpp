// Draws real play offscreen with Mesa's software renderer, every frame at 540 x 960 (or
// --width/--height): the shipped game wired as the headless run wires it, and the expert bot
// playing it. Two runs:
//   first_run  a new player's store: the start tap, the tutorial, the waves, the goal reached and
//              the move into the idle world, for 90 s (--first-run-seconds N);
//   runner     the tutorial over, four notes a wave, every denomination drawn and the level's
//              goal lifted, so the bot cuts for 5 minutes (--runner-minutes N) with the pile
//              full and pieces falling off the table.
// Prints per run the draw calls per frame (mean, max), the frame time (the game's step and its
// drawing, to the GPU's finish; median and p95, and the frames per second they give), the
// drawing alone, the meshes drawn and culled, and heap allocations per frame (operator new)
// after the first second, the whole frame's and the drawing's (the GL driver's own included:
// Mesa compiles a shader variant the first time a new state draws, so the renderer draws every
// state once before the first frame, see RenderSystem::WarmUpStates). --frames-csv FILE writes one
// line per measured frame (its times, draw calls, triangles, particles, interface quads and how
// many screens the interface covers), to find which screens are the slow ones. Run it on two
// cores as a phone has them:
//   taskset -c 0,1 env LP_NUM_THREADS=2 build/bin/bench_render
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/common/AppOptions.h"
#include "app/common/Bot.h"
#include "app/common/GameSession.h"
#include "engine/platform/desktop/OffscreenHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenOverlay.h"
#include "game/frame/GManager.h"
#include "tests/support/HeapCount.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr int WarmUpFrames = 60;   // the first second: scene load, first uploads

struct RunFigures {
    std::FILE* csv = nullptr;   // --frames-csv: one line per measured frame
    double firstFrameMs = 0.0;    // from the renderer's creation to its first frame drawn
    double secondFrameMs = 0.0;   // the first frame that warms drawing states up
    int warmUpFrames = 0;         // frames that warmed states up
    double warmUpWorstMs = 0.0;   // the slowest of them
    std::vector<double> frameMs, renderMs;
    std::vector<int> drawCalls;
    double instances = 0.0, culled = 0.0, triangles = 0.0;
    uint64_t allocations = 0, renderAllocations = 0;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(i, values.size() - 1)];
}

void Print(const char* run, int seconds, const RunFigures& f) {
    const double n = static_cast<double>(std::max<std::size_t>(f.drawCalls.size(), 1));
    double calls = 0.0;
    for (int c : f.drawCalls) calls += c;
    const double median = Percentile(f.frameMs, 0.5), p95 = Percentile(f.frameMs, 0.95);
    std::printf("%s_seconds: %d\n", run, seconds);
    std::printf("%s_first_frame_ms: %.1f\n", run, f.firstFrameMs);
    std::printf("%s_second_frame_ms: %.1f\n", run, f.secondFrameMs);
    std::printf("%s_warm_up_frames: %d\n", run, f.warmUpFrames);
    std::printf("%s_warm_up_frame_ms_max: %.1f\n", run, f.warmUpWorstMs);
    std::printf("%s_draw_calls_mean: %.1f\n", run, calls / n);
    std::printf("%s_draw_calls_max: %d\n", run, f.drawCalls.empty() ? 0 : *std::max_element(f.drawCalls.begin(), f.drawCalls.end()));
    std::printf("%s_mesh_instances_per_frame: %.1f\n", run, f.instances / n);
    std::printf("%s_meshes_culled_per_frame: %.1f\n", run, f.culled / n);
    std::printf("%s_triangles_per_frame: %.0f\n", run, f.triangles / n);
    std::printf("%s_frame_ms_median: %.3f\n", run, median);
    std::printf("%s_frame_ms_p95: %.3f\n", run, p95);
    std::printf("%s_frame_ms_max: %.3f\n", run, f.frameMs.empty() ? 0.0 : *std::max_element(f.frameMs.begin(), f.frameMs.end()));
    std::printf("%s_fps_median: %.1f\n", run, median > 0.0 ? 1000.0 / median : 0.0);
    std::printf("%s_fps_p95: %.1f\n", run, p95 > 0.0 ? 1000.0 / p95 : 0.0);
    std::printf("%s_render_ms_median: %.3f\n", run, Percentile(f.renderMs, 0.5));
    std::printf("%s_render_ms_p95: %.3f\n", run, Percentile(f.renderMs, 0.95));
    std::printf("%s_allocations_per_frame: %.3f\n", run, static_cast<double>(f.allocations) / n);
    std::printf("%s_render_allocations_per_frame: %.3f\n", run, static_cast<double>(f.renderAllocations) / n);
}

// How many screens' worth of pixels the interface's visible quads cover this frame.
double InterfaceCover(const eng::Engine& engine) {
    eng::ScreenOverlay* overlay = engine.Find<eng::ScreenOverlay>();
    if (!overlay) return 0.0;
    const eng::UiDrawList& list = overlay->DrawList();
    const eng::Vec2 size = list.ScreenSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return 0.0;
    const auto& v = list.Vertices();
    double area = 0.0;
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        if ((v[q].color.a | v[q + 1].color.a | v[q + 2].color.a | v[q + 3].color.a) == 0) continue;
        auto cross = [&](int a, int b, int c) {
            const eng::Vec2 e1 = v[q + b].position - v[q + a].position, e2 = v[q + c].position - v[q + a].position;
            return 0.5 * std::fabs(static_cast<double>(e1.x * e2.y - e1.y * e2.x));
        };
        area += cross(0, 1, 2) + cross(0, 2, 3);
    }
    return area / (static_cast<double>(size.x) * size.y);
}

// One run: a session on a store of its own in a fresh folder, the bot, every frame drawn.
bool Play(int frames, bool longRunner, int width, int height, eng::OffscreenHost& host,
          RunFigures& figures) {
    char folder[] = "/tmp/bench_render.XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "bench_render: cannot make a folder under /tmp\n");
        return false;
    }
    bool ok = true;
    {
        app::AppOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        options.settingsPath = std::string(folder) + "/settings.store";
        if (longRunner) {
            std::string error;
            for (const char* entry : {"TutorialShowed=2", "UpgradeMoneyCount=4", "MoneyUpgrade=8"}) {
                app::FreshStoreEntry e;
                if (!app::ParseFreshStoreEntry(entry, e, error)) {
                    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
                    return false;
                }
                options.freshStore.push_back(e);
            }
        }
        app::GameSession session(options);
        std::string error;
        const bool started = session.Start(error);
        const auto created = std::chrono::steady_clock::now();
        eng::RenderSystem renderer(session.Engine());
        if (!started || !renderer.Initialize(error)) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            ok = false;
        } else {
            renderer.SetTarget(width, height, host.Framebuffer());
            renderer.WarmUpStates();
            renderer.PaintImagesAhead();   // as the window does
            static bool described = false;
            if (!described) std::printf("context: %s\n", renderer.ContextDescription().c_str());
            described = true;
            app::Bot bot(session.Engine(), session.Touches());
            for (int i = 0; i < frames; ++i) {
                const uint64_t frame = session.Engine().Time().frameCount + 1;
                const uint64_t allocationsBefore = eng::test::HeapAllocations();
                const auto t0 = std::chrono::steady_clock::now();
                session.Engine().Tick(Dt);
                const auto t1 = std::chrono::steady_clock::now();
                const uint64_t renderAllocationsBefore = eng::test::HeapAllocations();
                const bool warming = renderer.WarmingUp();
                renderer.Render();
                renderer.Finish();
                const auto t2 = std::chrono::steady_clock::now();
                if (i == 0) figures.firstFrameMs = std::chrono::duration<double, std::milli>(t2 - created).count();
                const double ms = std::chrono::duration<double, std::milli>(t2 - t0).count();
                if (i == 1) figures.secondFrameMs = ms;
                if (warming && i > 0) {
                    ++figures.warmUpFrames;
                    figures.warmUpWorstMs = std::max(figures.warmUpWorstMs, ms);
                }
                const uint64_t allocations = eng::test::HeapAllocations() - allocationsBefore;
                const uint64_t renderAllocations = eng::test::HeapAllocations() - renderAllocationsBefore;
                bot.AfterFrame(frame);
                // The run controller sets its level's target when it starts, a frame or two after it
                // is made: the lift is held every frame (outside the timing) so it outlasts that.
                if (longRunner)
                    if (auto* controller = session.Engine().FindFirstObjectOfType<game::GManager>())
                        controller->targetMoney = std::numeric_limits<int32_t>::max();
                if (i < WarmUpFrames) continue;
                const eng::RenderStats& s = renderer.LastFrameStats();
                figures.frameMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
                figures.renderMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
                figures.drawCalls.push_back(s.drawCalls);
                if (figures.csv)
                    std::fprintf(figures.csv, "%s,%d,%.3f,%.3f,%d,%d,%d,%d,%d,%.3f,%llu,%s\n", longRunner ? "runner" : "first_run", i,
                                 figures.frameMs.back(), figures.renderMs.back(), s.drawCalls, s.instances, s.triangles, s.particles,
                                 s.uiQuads, InterfaceCover(session.Engine()), static_cast<unsigned long long>(allocations),
                                 session.Engine().HasScene() ? session.Engine().ActiveScene().Name().c_str() : "");
                figures.instances += s.instances;
                figures.culled += s.culled;
                figures.triangles += s.triangles;
                figures.allocations += allocations;
                figures.renderAllocations += renderAllocations;
            }
            renderer.Shutdown();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return ok;
}

int Number(const char* text, int low, int high, const char* flag) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || v < low || v > high) {
        std::fprintf(stderr, "bench_render: %s takes a number from %d to %d\n", flag, low, high);
        std::exit(2);
    }
    return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
    int firstRunSeconds = 90, runnerMinutes = 5, width = 540, height = 960;
    const char* csvPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--first-run-seconds") == 0 && hasValue) {
            firstRunSeconds = Number(argv[++i], 0, 3600, "--first-run-seconds");
        } else if (std::strcmp(argv[i], "--runner-minutes") == 0 && hasValue) {
            runnerMinutes = Number(argv[++i], 0, 60, "--runner-minutes");
        } else if (std::strcmp(argv[i], "--frames-csv") == 0 && hasValue) {
            csvPath = argv[++i];
        } else if (std::strcmp(argv[i], "--width") == 0 && hasValue) {
            width = Number(argv[++i], 64, 4096, "--width");
        } else if (std::strcmp(argv[i], "--height") == 0 && hasValue) {
            height = Number(argv[++i], 64, 4096, "--height");
        } else {
            std::fprintf(stderr,
                         "usage: bench_render [--first-run-seconds N] [--runner-minutes N] [--width W] [--height H] [--frames-csv FILE]\n"
                         "  (0 skips a run; defaults 90 s and 5 minutes at 540 x 960)\n");
            return 2;
        }
    }
    eng::OffscreenHost host;
    std::string error;
    if (!host.Open(width, height, error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    std::printf("resolution: %dx%d\n", width, height);
    // Mesa keeps the variants it compiled on disk between runs: with its cache on, only a first
    // run ever (or one after the driver changed) compiles them; MESA_SHADER_CACHE_DISABLE=true
    // makes every run a player's first launch.
    const char* noCache = std::getenv("MESA_SHADER_CACHE_DISABLE");
    const bool cold = noCache && (std::strcmp(noCache, "true") == 0 || std::strcmp(noCache, "1") == 0 || std::strcmp(noCache, "yes") == 0);
    std::printf("shader_cache: %s\n", cold ? "cold (MESA_SHADER_CACHE_DISABLE: every variant compiled in this run)"
                                           : "warm (Mesa's disk cache on: cold only when it has not seen these variants)");
    std::FILE* csv = nullptr;
    if (csvPath) {
        csv = std::fopen(csvPath, "w");
        if (!csv) {
            std::fprintf(stderr, "bench_render: cannot write %s\n", csvPath);
            return 1;
        }
        std::fprintf(csv, "run,frame,frame_ms,render_ms,draw_calls,instances,triangles,particles,ui_quads,ui_cover,allocations,scene\n");
    }
    if (firstRunSeconds > 0) {
        RunFigures f;
        f.csv = csv;
        if (!Play(firstRunSeconds * 60 + WarmUpFrames, false, width, height, host, f)) return 1;
        Print("first_run", firstRunSeconds, f);
    }
    if (runnerMinutes > 0) {
        RunFigures f;
        f.csv = csv;
        if (!Play(runnerMinutes * 3600 + WarmUpFrames, true, width, height, host, f)) return 1;
        Print("runner", runnerMinutes * 60, f);
    }
    if (csv) std::fclose(csv);
    return 0;
}
