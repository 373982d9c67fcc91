// The offscreen renderer draws a known scene: checked by the colours of a few pixels, not by
// a golden image, so small changes of shading do not break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/platform/desktop/OffscreenHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Shapes.h"
#include "engine/render/Trail.h"
#include "tests/support/TestWorld.h"

namespace eng {
namespace {

constexpr int W = 120, H = 200;

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!host.Open(W, H, error)) GTEST_SKIP() << "EGL cannot make an offscreen GL context here: " << error;
        renderer = std::make_unique<RenderSystem>(world.engine());
        ASSERT_TRUE(renderer->Initialize(error)) << error;
        renderer->SetTarget(W, H, host.Framebuffer());
        world.touches().SetScreenSize({W, H});
        SceneObject& cam = world.Spawn("Camera");
        cam.SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->orthographicSize = 5.0f;   // 10 units tall, 6 wide
        camera->background = Color(0, 0, 1);
    }
    void TearDown() override {
        if (renderer) renderer->Shutdown();
    }
    MeshRenderer& Unlit(const char* name, MeshPtr mesh, Color c, Vec3 at, BlendMode blend = BlendMode::Opaque) {
        SceneObject& o = world.Spawn(name);
        o.SetPosition(at);
        auto m = std::make_shared<Material>(c);
        m->lit = false;
        m->blend = blend;
        return o.AddComponent<MeshRenderer>(std::move(mesh), m);
    }
    Rgba8 At(float worldX, float worldY) {
        Vec3 s = camera->WorldToScreenPoint({worldX, worldY, 0});
        return frame.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    void Draw() {
        world.Tick();
        renderer->Render();
        ASSERT_TRUE(renderer->ReadPixels(frame));
    }

    test::TestWorld world;
    OffscreenHost host;
    std::unique_ptr<RenderSystem> renderer;
    Camera* camera = nullptr;
    Image frame;
};

bool Near(Rgba8 p, int r, int g, int b, int tol = 12) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

#define EXPECT_PIXEL(p, wantR, wantG, wantB) \
    EXPECT_TRUE(Near(p, wantR, wantG, wantB)) << "got " << static_cast<int>((p).r) << "," << static_cast<int>((p).g) << "," \
                                  << static_cast<int>((p).b)

TEST_F(OffscreenRender, KnownSceneShowsItsColoursWhereTheCameraPutsThem) {
    // A red box on the left, a green note quad facing the camera on the right (one-sided: it
    // shows only if front faces wind the way the renderer culls), a yellow sphere at the top
    // behind a blended white square.
    Unlit("Red", Shapes::Box({2, 2, 2}), Color(1, 0, 0), {-1.5f, 0, 0});
    Unlit("Green", Shapes::Quad({2, 2}), Color(0, 1, 0), {1.5f, 0, 0});
    Unlit("Yellow", Shapes::Sphere(1.0f), Color(1, 1, 0), {0, 3, 1});
    Unlit("Glass", Shapes::Quad({1, 1}), Color(1, 1, 1, 0.5f), {0, 3, -1}, BlendMode::Transparent);
    // A box seen from behind the camera's back plane must not show: the far side of the world.
    Unlit("Behind", Shapes::Box({1, 1, 1}), Color(1, 0, 1), {0, -3, -20});
    Draw();
    EXPECT_EQ(frame.width, W);
    EXPECT_PIXEL(At(-1.5f, 0), 255, 0, 0);
    EXPECT_PIXEL(At(1.5f, 0), 0, 255, 0);
    EXPECT_PIXEL(At(0, 2.2f), 255, 255, 0);           // sphere outside the glass
    EXPECT_PIXEL(At(0, 3), 255, 255, 128);            // half white over yellow
    EXPECT_PIXEL(At(0, -3), 0, 0, 255);               // background
    EXPECT_PIXEL(At(-2.8f, 4.8f), 0, 0, 255);

    // Culling shows the quad's front only: turned around it disappears.
    world.engine().FindByName("Green")->SetRotation(EulerDegrees(0, 180, 0));
    Draw();
    EXPECT_PIXEL(At(1.5f, 0), 0, 0, 255);

    std::string error;
    std::string path = ::testing::TempDir() + "pf_offscreen_known_scene.png";
    ASSERT_TRUE(WritePng(frame, path, error)) << error;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
}

TEST_F(OffscreenRender, LightShadesFacesByTheirAngleAndGradientFillsTheBackground) {
    camera->clearMode = ClearMode::VerticalGradient;
    camera->gradientTop = Color(1, 1, 1);
    camera->gradientBottom = Color(0, 0, 0);
    SceneObject& sun = world.Spawn("Sun");
    sun.SetRotation(EulerDegrees(0, 0, 0));   // shines along +z: straight into the faces that look at the camera
    auto& light = sun.AddComponent<Light>();
    light.color = Color(1, 1, 1);
    light.ambient = Color(0.2f, 0.2f, 0.2f);
    SceneObject& lit = world.Spawn("Lit");
    lit.SetPosition({-1.5f, 0, 0});
    lit.AddComponent<MeshRenderer>(Shapes::Quad({2, 2}), std::make_shared<Material>(Color(1, 1, 1)));
    SceneObject& side = world.Spawn("Side");
    side.SetPosition({1.5f, 0, 0});
    side.SetRotation(EulerDegrees(0, 60, 0));   // turned away from the light by 60 degrees
    auto sideMaterial = std::make_shared<Material>(Color(1, 1, 1));
    sideMaterial->doubleSided = true;
    side.AddComponent<MeshRenderer>(Shapes::Quad({2, 2}), sideMaterial);
    Draw();
    Rgba8 full = At(-1.5f, 0), angled = At(1.5f, 0);
    EXPECT_GT(full.r, 240);                           // ambient + full light, clamped
    EXPECT_NEAR(angled.r, 255 * (0.2f + 0.5f), 14);   // ambient + cos 60
    Rgba8 top = frame.GetPixel(W / 2, H - 2), bottom = frame.GetPixel(W / 2, 1);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(bottom.r, 15);
}

TEST_F(OffscreenRender, NotesShareDrawCallsAndEffectsAndTrailsShow) {
    // 60 notes of two looks and their own material instances: a draw call per look, not per note.
    auto look1 = std::make_shared<Material>(Color(0.5f, 0.8f, 0.5f));
    auto look2 = std::make_shared<Material>(Color(0.5f, 0.5f, 0.9f));
    MeshPtr quad = Shapes::Quad({0.5f, 0.25f});
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = world.Spawn("Note");
        o.SetPosition({-2.5f + (i % 10) * 0.5f, -4.5f + (i / 10) * 0.4f, 0});
        auto& r = o.AddComponent<MeshRenderer>(quad, i % 2 ? look1 : look2);
        r.Material()->color.a = 1.0f;   // each note has its own instance, as a banknote does
    }
    SceneObject& burst = world.Spawn("Burst");
    burst.SetPosition({-1.5f, 3, 0});
    auto& fx = burst.AddComponent<ParticleEffect>();
    fx.settings.burstCount = 40;
    fx.settings.speedMin = fx.settings.speedMax = 0.0f;
    fx.settings.gravity = Vec3(0);
    fx.settings.sizeStart = fx.settings.sizeEnd = 1.5f;
    fx.settings.lifetimeMin = fx.settings.lifetimeMax = 5.0f;
    fx.settings.colorEnd = Color::White();
    fx.settings.colorA = fx.settings.colorB = Color(1, 0.5f, 0);
    fx.Play();
    SceneObject& blade = world.Spawn("Blade");
    auto& trail = blade.AddComponent<Trail>();
    trail.time = 10.0f;
    trail.startWidth = trail.endWidth = 0.6f;
    trail.startColor = trail.endColor = Color(1, 1, 1, 1);
    for (int i = 0; i <= 10; ++i) {
        blade.SetPosition({0.5f + i * 0.2f, 3, 0});
        world.Tick();
    }
    Draw();
    const RenderStats& stats = renderer->LastFrameStats();
    EXPECT_EQ(stats.instances, 60);
    EXPECT_LE(stats.drawCalls, 4);   // two note looks, the particles, the trail
    Rgba8 spark = At(-1.5f, 3);
    EXPECT_GT(spark.r, 250);         // additive orange over blue
    EXPECT_GT(spark.g, 100);
    EXPECT_PIXEL(At(1.5f, 3), 255, 255, 255);
    EXPECT_PIXEL(At(-2.5f, -4.5f), 128, 128, 230);
}

std::shared_ptr<Image> Solid(int w, int h, Rgba8 c) { return std::make_shared<Image>(w, h, c); }

TEST_F(OffscreenRender, BlendedNotesOfManyFacesDrawBackToFrontInAFewCalls) {
    // Nine overlapping notes in a row, each nearer or farther than its neighbours in no order:
    // seven faces of one size (more than an array's first layers), one face too big to share an
    // array and one without a texture. Wherever notes overlap, the nearest must show.
    struct Note {
        Rgba8 color;
        int size;     // texture side; 0: no texture (the material's colour)
        float z;
    };
    const Note notes[] = {
        {{255, 0, 0, 255}, 16, 0.3f},   {{0, 255, 0, 255}, 16, -0.2f}, {{0, 0, 255, 255}, 16, 0.5f},
        {{255, 255, 0, 255}, 16, 0.1f}, {{255, 128, 0, 255}, 300, -0.4f}, {{255, 0, 255, 255}, 16, 0.4f},
        {{0, 255, 255, 255}, 16, -0.3f}, {{128, 128, 128, 255}, 0, 0.2f}, {{255, 255, 255, 255}, 16, -0.1f},
    };
    const int count = static_cast<int>(std::size(notes));
    auto centre = [](int i) { return -2.4f + 0.6f * static_cast<float>(i); };
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.Spawn("Note");
        o.SetPosition({centre(i), 0, notes[i].z});
        const Note& n = notes[i];
        auto m = n.size ? std::make_shared<Material>(Color::White(), Solid(n.size, n.size / 2, n.color))
                        : std::make_shared<Material>(Color(n.color.r / 255.0f, n.color.g / 255.0f, n.color.b / 255.0f));
        m->lit = false;
        m->blend = BlendMode::Transparent;
        o.AddComponent<MeshRenderer>(Shapes::Quad({1.0f, 0.5f}), m);
    }
    Draw();
    EXPECT_LE(renderer->LastFrameStats().drawCalls, 5);   // one a note before batching
    EXPECT_EQ(renderer->LastFrameStats().instances, count);
    for (float x = -2.85f; x < 3.0f; x += 0.1f) {
        int nearest = -1;
        bool nearEdge = false;
        for (int i = 0; i < count; ++i) {
            const float d = std::abs(x - centre(i));
            nearEdge = nearEdge || std::abs(d - 0.5f) < 0.06f;
            if (d < 0.5f && (nearest < 0 || notes[i].z < notes[nearest].z)) nearest = i;
        }
        if (nearEdge) continue;
        SCOPED_TRACE("x = " + std::to_string(x));
        if (nearest < 0) {
            EXPECT_PIXEL(At(x, 0), 0, 0, 255);
        } else {
            const Rgba8 c = notes[nearest].color;
            EXPECT_PIXEL(At(x, 0), c.r, c.g, c.b);
        }
    }
}

TEST_F(OffscreenRender, ANoteWhoseFaceChangesShowsTheNewFace) {
    auto face = Solid(8, 4, Rgba8{255, 0, 0, 255});
    auto m = std::make_shared<Material>(Color::White(), face);
    m->lit = false;
    m->blend = BlendMode::Transparent;
    world.Spawn("Note").AddComponent<MeshRenderer>(Shapes::Quad({2.0f, 1.0f}), m);
    Draw();
    EXPECT_PIXEL(At(0, 0), 255, 0, 0);
    face->Resize(8, 4, Rgba8{0, 255, 0, 255});
    Draw();
    EXPECT_PIXEL(At(0, 0), 0, 255, 0);
    EXPECT_EQ(renderer->LastFrameStats().textureUploads, 1);
}

TEST_F(OffscreenRender, WhatIsWhollyOutOfViewIsLeftOutAndWhatReachesIntoItIsDrawn) {
    Unlit("FarRight", Shapes::Box({1, 1, 1}), Color(1, 0, 0), {10, 0, 0});
    Unlit("BehindTheCamera", Shapes::Box({1, 1, 1}), Color(1, 0, 0), {0, 0, -20});
    // Its middle is off the right edge (the view is 6 wide), its left end on screen.
    Unlit("Reaching", Shapes::Quad({4, 1}), Color(0, 1, 0), {4.5f, 0, 0});
    Unlit("ReachingBlended", Shapes::Quad({4, 1}), Color(1, 1, 0), {-4.5f, 2, 0}, BlendMode::Transparent);
    Draw();
    EXPECT_EQ(renderer->LastFrameStats().culled, 2);
    EXPECT_PIXEL(At(2.8f, 0), 0, 255, 0);
    EXPECT_PIXEL(At(-2.8f, 2), 255, 255, 0);
    EXPECT_PIXEL(At(0, 0), 0, 0, 255);
}

TEST_F(OffscreenRender, BigSurfacesDrawnAfterSmallOnesStillHideWhatLiesBehindThem) {
    // A textured wall over the whole view, one box behind it and one in front: the wall goes out
    // after both (it is big on screen), and the depth test still decides what shows.
    SceneObject& wall = world.Spawn("Wall");
    auto wallMaterial = std::make_shared<Material>(Color::White(), Solid(4, 4, Rgba8{0, 255, 0, 255}));
    wallMaterial->lit = false;
    wall.AddComponent<MeshRenderer>(Shapes::Quad({8, 12}), wallMaterial);
    Unlit("Behind", Shapes::Box({1, 1, 1}), Color(1, 0, 0), {-1.5f, 0, 3});
    Unlit("InFront", Shapes::Box({1, 1, 1}), Color(1, 1, 0), {1.5f, 0, -3});
    Draw();
    EXPECT_PIXEL(At(-1.5f, 0), 0, 255, 0);
    EXPECT_PIXEL(At(1.5f, 0), 255, 255, 0);
    EXPECT_PIXEL(At(0, 3), 0, 255, 0);
}

// The interface's quads, laid out by hand; a subsystem of the engine, as the interface is.
class HandOverlay : public Subsystem, public ScreenOverlay {
public:
    UiDrawList list;
    const UiDrawList& DrawList() override { return list; }
};

TEST_F(OffscreenRender, InterfaceQuadsShareCallsByTextureWithoutChangingWhatIsOnTop) {
    HandOverlay overlay;
    world.engine().AddSubsystem(overlay);
    auto panel = Solid(4, 4, Rgba8{255, 0, 0, 255});
    auto text = Solid(4, 4, Rgba8{0, 255, 0, 255});
    const Rgba8 white{255, 255, 255, 255};
    overlay.list.Begin({W, H}, 1);
    auto rect = [&](const std::shared_ptr<Image>& tex, float x0, float y0, float x1, float y1) {
        overlay.list.AddRect(tex.get(), {x0, y0}, {x1, y1}, {0, 0}, {1, 1}, white);
    };
    rect(panel, 10, 10, 50, 50);   // a button: its panel, its text
    rect(text, 20, 20, 40, 40);
    rect(panel, 60, 10, 100, 50);  // a second button
    rect(text, 70, 20, 90, 40);
    rect(panel, 25, 25, 35, 35);   // a badge over the first text: it must stay on top
    Draw();
    world.engine().RemoveSubsystem(overlay);
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);   // the panels, the texts, the badge
    EXPECT_EQ(renderer->LastFrameStats().uiQuads, 5);
    EXPECT_PIXEL(frame.GetPixel(12, 12), 255, 0, 0);
    EXPECT_PIXEL(frame.GetPixel(22, 22), 0, 255, 0);
    EXPECT_PIXEL(frame.GetPixel(30, 30), 255, 0, 0);
    EXPECT_PIXEL(frame.GetPixel(62, 12), 255, 0, 0);
    EXPECT_PIXEL(frame.GetPixel(80, 30), 0, 255, 0);
}

// The warm-up draws specks in the screen's corner before a frame's own drawing, frame after
// frame until every state is drawn: none of it may show. Both ways of clearing (colour and
// depth; depth alone under the gradient) must leave the frame as a renderer without warm-up
// draws it, to the byte.
TEST_F(OffscreenRender, WhileStatesWarmUpEveryFrameIsTheFrameDrawnWithoutWarmUp) {
    Unlit("Box", Shapes::Box({2, 2, 2}), Color(1, 0, 0), {-1.5f, 2, 0});
    Unlit("Glass", Shapes::Quad({3, 3}), Color(1, 1, 1, 0.5f), {1, -2, -1}, BlendMode::Transparent);
    for (ClearMode mode : {ClearMode::SolidColor, ClearMode::VerticalGradient}) {
        SCOPED_TRACE(mode == ClearMode::SolidColor ? "solid colour" : "gradient");
        camera->clearMode = mode;
        Draw();
        const Image reference = frame;
        renderer->WarmUpStates();
        int frames = 0;
        do {
            Draw();
            ++frames;
            ASSERT_EQ(frame.pixels, reference.pixels) << "frame " << frames << " of the warm-up shows some of it";
        } while (renderer->WarmingUp() && frames < 1000);
        EXPECT_FALSE(renderer->WarmingUp()) << "the warm-up never ends";
        EXPECT_GT(frames, 1) << "the frame after WarmUpStates is left to draw only itself";
    }
}

TEST_F(OffscreenRender, AnOpaqueFillOverTheWholeScreenHidesTheSceneUnderItAndATranslucentOneDoesNot) {
    Unlit("Box", Shapes::Box({2, 2, 2}), Color(1, 0, 0), {0, 0, 0});
    HandOverlay overlay;
    world.engine().AddSubsystem(overlay);
    auto layout = [&](uint8_t fillAlpha) {
        overlay.list.Begin({W, H}, 1);
        overlay.list.AddRect(nullptr, {0, 0}, {W, H}, {0, 0}, {1, 1}, Rgba8{0, 255, 0, fillAlpha});
        overlay.list.AddRect(nullptr, {10, 10}, {30, 30}, {0, 0}, {1, 1}, Rgba8{255, 255, 255, 255});   // text over it
    };
    layout(255);   // a loading screen
    Draw();
    EXPECT_EQ(renderer->LastFrameStats().instances, 0);
    EXPECT_PIXEL(At(0, 0), 0, 255, 0);
    EXPECT_PIXEL(frame.GetPixel(20, 20), 255, 255, 255);
    layout(128);   // a dimmer: the scene shows through
    Draw();
    world.engine().RemoveSubsystem(overlay);
    EXPECT_EQ(renderer->LastFrameStats().instances, 1);
    EXPECT_PIXEL(At(0, 0), 127, 128, 0);
    EXPECT_PIXEL(frame.GetPixel(20, 20), 255, 255, 255);
}

}  // namespace
}  // namespace eng
