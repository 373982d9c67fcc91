// The desktop window: opens, renders through the engine's frame and reads back what it drew;
// the left mouse button is not exercised (no input device in a test). Skipped without a display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/desktop/WindowHost.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "tests/support/TestWorld.h"

namespace eng {
namespace {

TEST(WindowHostTest, CursorBecomesBottomLeftFramebufferPixels) {
    struct Case {
        Vec2 cursor, window, framebuffer, expected;
    };
    const Case cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 960}},          // top-left corner of the window
        {{540, 960}, {540, 960}, {540, 960}, {540, 0}},      // bottom-right
        {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}}, // a high-density screen: twice the pixels
        {{10, 10}, {0, 0}, {0, 0}, {0, 0}},                  // minimised: no division by zero
    };
    for (const Case& c : cases) {
        Vec2 p = WindowHost::CursorToScreen(c.cursor, c.window, c.framebuffer);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

TEST(WindowHostTest, OpensDrawsAFrameAndClosesWithoutADisplayItSaysSo) {
    test::TestWorld world;
    WindowHost window(world.engine(), world.touches());
    std::string error;
    bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!hasDisplay) {
        EXPECT_FALSE(window.Open(540, 960, "test", error));
        EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
        GTEST_SKIP() << "no display (run under xvfb-run to test the window)";
    }
    ASSERT_TRUE(window.Open(540, 960, "test", error)) << error;
    SceneObject& cam = world.Spawn("Camera");
    cam.SetPosition({0, 0, -10});
    auto& c = cam.AddComponent<Camera>();
    c.background = Color(0, 0, 1);
    SceneObject& box = world.Spawn("Box");
    auto m = std::make_shared<Material>(Color(1, 0, 0));
    m->lit = false;
    box.AddComponent<MeshRenderer>(Shapes::Box({3, 3, 3}), m);
    Image frame;
    window.Run(3, [&](uint64_t) { window.Renderer()->ReadPixels(frame); });
    ASSERT_FALSE(frame.IsEmpty());
    Rgba8 centre = frame.GetPixel(frame.width / 2, frame.height / 2), corner = frame.GetPixel(2, 2);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.b, 15);
    EXPECT_GT(corner.b, 240);
    if (const char* out = std::getenv("PF_WINDOW_SHOT")) {
        EXPECT_TRUE(WritePng(frame, out, error)) << error;
    }
}

}  // namespace
}  // namespace eng
