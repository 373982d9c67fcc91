// Renders the runner's busiest moment offscreen with Mesa's software renderer: 300 banknotes
// and cut pieces of nine looks (each with its own material instance, as in play), a blade
// trail, a cut burst and the interface (top bar, counters, four shop buttons), at 540 x 960
// for 600 frames. Prints the median frame time, frames per second, draw calls per frame and
// heap allocations per frame after warm-up.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content/art/NoteFaces.h"
#include "engine/frame/Engine.h"
#include "engine/platform/desktop/OffscreenHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/Trail.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HeapCount.h"

namespace {

constexpr int Width = 540, Height = 960;
constexpr int Notes = 150, Pieces = 150;
constexpr int WarmUp = 60, Frames = 600;

// Flies its note on a fixed arc and spins it, as the launched notes do.
class Flyer : public eng::Cloneable<Flyer> {
public:
    eng::Vec3 start{0.0f}, velocity{0.0f};
    float spin = 90.0f, t = 0.0f;

protected:
    void OnFrame(float dt) override {
        t += dt;
        if (t > 2.4f) t -= 2.4f;
        eng::Vec3 p = start + velocity * t + eng::Vec3(0, -4.9f, 0) * t * t;
        Owner().SetPosition(p);
        Owner().SetRotation(eng::EulerDegrees(spin * t * 0.5f, spin * t, 0));
    }
};

void Rect(eng::Engine& e, eng::SceneObject& parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
          eng::Color color, const char* text = nullptr) {
    eng::SceneObject& o = e.CreateObject(name, &parent);
    o.AddComponent<eng::UiRect>().Pin(anchor, pos, size);
    o.AddComponent<eng::UiImage>().color = color;
    if (text) {
        eng::SceneObject& t = e.CreateObject("Text", &o);
        t.AddComponent<eng::UiRect>().Pin({0.5f, 0.5f}, {0, 0}, size);
        auto& label = t.AddComponent<eng::Label>();
        label.style.fontSize = 56.0f;
        label.outlineWidth = 3.0f;
        label.SetText(text);
    }
}

void Build(eng::Engine& e, eng::Scene&) {
    using eng::Color;
    eng::SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.SetOrthographic(true);
    camera.orthographicSize = 8.0f;
    camera.clearMode = eng::ClearMode::VerticalGradient;
    e.CreateObject("Sun").AddComponent<eng::Light>();

    const int values[9] = {1, 2, 5, 10, 50, 100, 200, 500, 1000};
    const uint32_t tints[9] = {0x9CC29A, 0x5CC2B5, 0x6FA8F5, 0xA98BEA, 0xF2A65A, 0x7BC67E, 0xF29AC2, 0xE9C46A, 0xD4A017};
    std::vector<eng::MaterialPtr> looks;
    for (int i = 0; i < 9; ++i) {
        Color paper = Color::Hex(tints[i]);
        auto m = eng::TexturedMaterial(content::NoteFaces::Banknote(values[i], paper, Color::Lerp(paper, Color::Black(), 0.4f)));
        m->doubleSided = true;
        looks.push_back(m);
    }
    eng::MeshPtr note = eng::Shapes::Quad({1.6f, 0.8f});
    eng::MeshPtr halves[2] = {eng::Shapes::QuadHalf({1.6f, 0.8f}, 0), eng::Shapes::QuadHalf({1.6f, 0.8f}, 1)};
    for (int i = 0; i < Notes + Pieces; ++i) {
        bool piece = i >= Notes;
        eng::SceneObject& o = e.CreateObject(piece ? "Piece" : "Note");
        auto& r = o.AddComponent<eng::MeshRenderer>(piece ? halves[i % 2] : note, looks[static_cast<std::size_t>(i % 9)]);
        r.Material();   // its own instance, as a launched note has
        auto& f = o.AddComponent<Flyer>();
        f.start = {-4.0f + 8.0f * static_cast<float>((i * 37) % 100) / 100.0f, piece ? -7.0f : -9.0f, 0.01f * i};
        f.velocity = {std::sin(i * 1.3f) * 1.5f, 9.0f + (i % 7) * 0.6f, 0};
        f.t = static_cast<float>(i % 24) * 0.1f;
        f.spin = 60.0f + (i % 5) * 30.0f;
    }
    eng::SceneObject& blade = e.CreateObject("Blade");
    blade.AddComponent<eng::Trail>();
    auto& fx = e.CreateObject("CutBurst").AddComponent<eng::ParticleEffect>();
    fx.settings.burstCount = 40;
    fx.settings.loop = true;
    fx.settings.duration = 0.5f;
    fx.settings.playOnStart = true;
    fx.settings.colorA = Color::Hex(0x7BC67E);

    eng::SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    Rect(e, canvas, "LevelBar", {0.5f, 1.0f}, {0, -120}, {360, 110}, Color::Hex(0x34C759), "LVL 3");
    Rect(e, canvas, "Money", {0.0f, 1.0f}, {220, -120}, {360, 110}, Color(0, 0, 0, 0.25f), "1250");
    Rect(e, canvas, "Target", {1.0f, 1.0f}, {-220, -120}, {360, 110}, Color(0, 0, 0, 0.25f), "5000");
    const char* shop[4] = {"+1 NOTE", "+VALUE", "AUTO", "SPEED"};
    for (int i = 0; i < 4; ++i)
        Rect(e, canvas, "Upgrade", {0.5f, 0.0f}, {-405.0f + 270.0f * i, 180}, {250, 220}, Color::Hex(0x34C759), shop[i]);
}

}  // namespace

int main() {
    eng::SettingsStore store;
    store.OpenInMemory();
    eng::TouchTracker touches;
    touches.SetScreenSize({Width, Height});
    eng::EngineServices services;
    services.store = &store;
    services.input = &touches;
    eng::Engine engine(services);
    eng::UiSystem ui(engine);
    eng::OffscreenHost host;
    std::string error;
    if (!host.Open(Width, Height, error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    eng::RenderSystem renderer(engine);
    if (!renderer.Initialize(error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    renderer.SetTarget(Width, Height, host.Framebuffer());
    engine.AddSubsystem(renderer);
    engine.AddScene("bench", Build);
    engine.LoadSceneNow(0);

    // The blade sweeps to and fro across the screen while the finger is down.
    auto frame = [&](int i) {
        float x = 270.0f + 220.0f * std::sin(i * 0.09f);
        if (i == 0) touches.Press(0, {x, 480.0f});
        else touches.MoveTo(0, {x, 480.0f + 100.0f * std::cos(i * 0.05f)});
        if (auto* blade = engine.FindByName("Blade")) blade->SetPosition({(x - 270.0f) / 60.0f, 0, -0.5f});
        engine.Tick(1.0f / 60.0f);
        renderer.Finish();
    };
    for (int i = 0; i < WarmUp; ++i) frame(i);
    std::vector<double> ms;
    ms.reserve(Frames);
    long drawCalls = 0, instances = 0, uiQuads = 0;
    int maxDrawCalls = 0;
    uint64_t allocationsBefore = eng::test::HeapAllocations();
    for (int i = 0; i < Frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        frame(WarmUp + i);
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        const eng::RenderStats& s = renderer.LastFrameStats();
        drawCalls += s.drawCalls;
        maxDrawCalls = std::max(maxDrawCalls, s.drawCalls);
        instances += s.instances;
        uiQuads += s.uiQuads;
    }
    uint64_t allocationsDuring = eng::test::HeapAllocations() - allocationsBefore;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2], p95 = sorted[sorted.size() * 95 / 100];
    std::printf("context: %s\n", renderer.ContextDescription().c_str());
    std::printf("resolution: %dx%d\n", Width, Height);
    std::printf("frames: %d\n", Frames);
    std::printf("mesh_instances_per_frame: %.1f\n", static_cast<double>(instances) / Frames);
    std::printf("ui_quads_per_frame: %.1f\n", static_cast<double>(uiQuads) / Frames);
    std::printf("median_frame_ms: %.3f\n", median);
    std::printf("p95_frame_ms: %.3f\n", p95);
    std::printf("median_fps: %.1f\n", 1000.0 / median);
    std::printf("draw_calls_per_frame: %.1f\n", static_cast<double>(drawCalls) / Frames);
    std::printf("max_draw_calls_per_frame: %d\n", maxDrawCalls);
    std::printf("allocations_per_frame: %.2f\n", static_cast<double>(allocationsDuring) / Frames);
    renderer.Shutdown();
    engine.RemoveSubsystem(renderer);
    return 0;
}
