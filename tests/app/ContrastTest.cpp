// Every text the player reads stands out from what lies right around it: the shipped game is
// played to a screen, the frame is drawn offscreen, and around each label of the layout dump
// the pixels of its glyphs' fill are found by the label's colour; what lies two pixels outside
// them, past the glyph's own soft edge (a dark outline, a backplate, or the sky and the room
// when there is neither), is its background. The WCAG contrast ratio between the fill and the median of that background
// is at least 4.5 for every label, on the start screen of each level's sky, the money texts, the
// offer, each room's arrival (with "DRAG TO MOVE" up), an open purchase panel and the level
// complete screen, at 9:16, 9:19.5 and 9:20.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/common/AppOptions.h"
#include "app/common/GameSession.h"
#include "app/common/UiDump.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/desktop/OffscreenHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiSystem.h"
#include "game/guidance/MoneyPopups.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/ShapedGame.h"

namespace {

constexpr float MinimumContrast = 4.5f;
constexpr int FillTolerance = 24;    // of 255, per channel: a glyph's inside against its label's colour
constexpr int Around = 2;            // pixels outside the fill where its background is read
constexpr std::size_t FewestFill = 12;   // fewer fill pixels than this: the text is not seen (covered, fading)

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(float r, float g, float b) { return 0.2126f * Linear(r) + 0.7152f * Linear(g) + 0.0722f * Linear(b); }
float Luminance(eng::Rgba8 p) { return Luminance(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f); }
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

struct Shape {
    const char* name;
    int width, height;
};
const Shape Shapes[] = {{"9x16", 540, 960}, {"9x19.5", 390, 844}, {"9x20", 360, 800}};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// The shared game at a shape, drawn offscreen on demand.
class Game : public app::test::ShapedGame {
public:
    Game(const Shape& shape, const std::string& store, const std::vector<std::string>& fresh)
        : ShapedGame(shape.width, shape.height, store, fresh), shape_(shape) {}
    // This frame drawn offscreen; false (with the reason) when this machine cannot.
    bool Draw(eng::Image& frame, std::string& error) {
        eng::OffscreenHost offscreen;
        if (!offscreen.Open(shape_.width, shape_.height, error)) return false;
        eng::RenderSystem renderer(Engine());
        if (!renderer.Initialize(error)) return false;
        renderer.SetTarget(shape_.width, shape_.height, offscreen.Framebuffer());
        renderer.Render();
        const bool ok = renderer.ReadPixels(frame);
        renderer.Shutdown();
        if (!ok) error = "the frame cannot be read back";
        return ok;
    }
    // The component T of an element of the dump, by its path from a root of the scene.
    template <class T>
    const T* Of(const std::string& path) const {
        const std::size_t slash = path.find('/');
        const eng::Scene& scene = Engine().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            eng::SceneObject& root = scene.Root(i);
            if (root.Name() != path.substr(0, slash) || !root.IsActiveInHierarchy()) continue;
            eng::SceneObject* o = slash == std::string::npos ? &root : root.FindChild(path.substr(slash + 1));
            if (o && o->IsActiveInHierarchy())
                if (const T* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }

private:
    Shape shape_;
};

struct Reading {
    std::size_t fill = 0;   // pixels of the glyphs' fill found
    float contrast = 0.0f;  // fill against the median of what lies around it
};

// The fill of a label's text in its rectangle, and the contrast against what lies within
// Around pixels outside it.
Reading Read(const eng::Image& frame, const eng::PixelRect& rect, eng::Color colour) {
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.min.x)) - Around);
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.min.y)) - Around);
    const int x1 = std::min(frame.width - 1, static_cast<int>(std::ceil(rect.max.x)) + Around);
    const int y1 = std::min(frame.height - 1, static_cast<int>(std::ceil(rect.max.y)) + Around);
    if (x1 < x0 || y1 < y0) return {};
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    const eng::Rgba8 want = colour.ToRgba8();
    std::vector<uint8_t> fill(static_cast<std::size_t>(w * h), 0);
    Reading r;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const eng::Rgba8 p = frame.GetPixel(x, y);
            // Only inside the label's own rectangle: a neighbour's glyphs of the same colour are not its text.
            const bool inside = x >= rect.min.x && x < rect.max.x && y >= rect.min.y && y < rect.max.y;
            if (inside && std::abs(p.r - want.r) <= FillTolerance && std::abs(p.g - want.g) <= FillTolerance &&
                std::abs(p.b - want.b) <= FillTolerance) {
                fill[static_cast<std::size_t>((y - y0) * w + (x - x0))] = 1;
                ++r.fill;
            }
        }
    // A patch of the label's colour that reaches the rectangle's edge is the world behind (a
    // white wall, a pale floor), not a glyph: glyphs lie inside their label's box.
    std::vector<int> stack;
    std::vector<std::size_t> patch;
    for (std::size_t start = 0; start < fill.size(); ++start) {
        if (fill[start] != 1) continue;
        bool edge = false;
        patch.clear();
        stack.assign(1, static_cast<int>(start));
        fill[start] = 2;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            patch.push_back(static_cast<std::size_t>(at));
            const int x = at % w, y = at / w;
            const float sx = static_cast<float>(x + x0), sy = static_cast<float>(y + y0);
            edge = edge || sx < rect.min.x + 1.0f || sy < rect.min.y + 1.0f || sx >= rect.max.x - 1.0f ||
                   sy >= rect.max.y - 1.0f;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || fill[static_cast<std::size_t>(ny * w + nx)] != 1) continue;
                fill[static_cast<std::size_t>(ny * w + nx)] = 2;
                stack.push_back(ny * w + nx);
            }
        }
        if (edge)
            for (std::size_t i : patch) {
                fill[i] = 0;
                --r.fill;
            }
    }
    if (r.fill < FewestFill) return r;
    std::vector<float> around;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (fill[static_cast<std::size_t>(y * w + x)]) continue;
            // Exactly Around pixels out: the pixel next to the fill is the glyph's own soft edge.
            int nearest = Around + 1;
            for (int dy = -Around; dy <= Around; ++dy)
                for (int dx = -Around; dx <= Around; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && fill[static_cast<std::size_t>(ny * w + nx)])
                        nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                }
            if (nearest == Around) around.push_back(Luminance(frame.GetPixel(x + x0, y + y0)));
        }
    if (around.empty()) return r;
    std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2), around.end());
    r.contrast = Contrast(Luminance(colour.r, colour.g, colour.b), around[around.size() / 2]);
    return r;
}

// One path is the other's, or one holds the other.
bool Related(const std::string& a, const std::string& b) {
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    return longer.compare(0, shorter.size(), shorter) == 0 && (longer.size() == shorter.size() || longer[shorter.size()] == '/');
}

// Every label of this frame's dump reads at MinimumContrast; returns how many were measured.
int ExpectReadable(Game& game, const std::string& state) {
    SCOPED_TRACE(state);
    eng::Image frame;
    std::string error;
    if (!game.Draw(frame, error)) {
        ADD_FAILURE() << "cannot draw offscreen: " << error;
        return 0;
    }
    // The dump names each element; the json is what --ui-dump writes of this very frame.
    EXPECT_NE(app::UiDumpJson(game.Engine()).find("\"elements\""), std::string::npos);
    const std::vector<eng::UiElement> elements = game.Elements();
    // A text under a panel, a dimmer or a see-through window drawn after it is not the text
    // to read now: what is read is what lies over it.
    auto covered = [&](const eng::UiElement& text) {
        for (const eng::UiElement& e : elements) {
            if (e.order <= text.order || e.kind == eng::UiElementKind::Label || Related(e.path, text.path)) continue;
            const eng::UiImage* image = game.Of<eng::UiImage>(e.path);
            if (!image || image->color.a < 0.25f) continue;   // a clear touch catcher hides nothing
            const float w = std::min(e.rect.max.x, text.rect.max.x) - std::max(e.rect.min.x, text.rect.min.x);
            const float h = std::min(e.rect.max.y, text.rect.max.y) - std::max(e.rect.min.y, text.rect.min.y);
            if (w > 0.0f && h > 0.0f && w * h > 0.25f * text.rect.Width() * text.rect.Height()) return true;
        }
        return false;
    };
    int measured = 0;
    for (const eng::UiElement& e : elements) {
        if (e.kind != eng::UiElementKind::Label || e.text.empty() || covered(e)) continue;
        const eng::Label* label = game.Of<eng::Label>(e.path);
        if (!label || label->color.a < 0.95f) continue;   // fading in or out
        const Reading r = Read(frame, e.rect, label->color);
        if (r.fill < FewestFill) continue;   // under a dimmer or another panel: not to be read now
        ++measured;
        EXPECT_GE(r.contrast, MinimumContrast) << e.path << " \"" << e.text << "\": " << r.contrast << ":1 over " << r.fill
                                               << " fill pixels";
    }
    return measured;
}

class Readable : public ::testing::TestWithParam<Shape> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        eng::OffscreenHost probe;
        drawable_ = probe.Open(64, 64, error);
        reason_ = error;
    }
    void SetUp() override {
        if (!drawable_) GTEST_SKIP() << "EGL cannot make an offscreen GL context here: " << reason_;
    }
    static inline bool drawable_ = false;
    static inline std::string reason_;
};

TEST_P(Readable, EveryLevelsStartScreenAndTheOffer) {
    const Shape& shape = GetParam();
    for (int level = 1; level <= 4; ++level) {
        app::test::AppTestFolder folder(std::string("contrast-level") + std::to_string(level) + "-" + shape.name);
        Game game(shape, folder / "settings.store",
                  {"TutorialShowed=2", "Level=" + std::to_string(level), "CurrentMoney=0"});
        game.Run(30);
        EXPECT_GT(ExpectReadable(game, "level " + std::to_string(level) + ": the start screen"), 5);
    }
    {
        // The money texts over the sky, a gain and a loss side by side, as a cut and a tax note make them.
        app::test::AppTestFolder folder(std::string("contrast-popups-") + shape.name);
        Game game(shape, folder / "settings.store", {"TutorialShowed=2", "CurrentMoney=0"});
        game.Run(30);
        ASSERT_TRUE(game.Tap("FullscreenButton"));
        game::MoneyPopups* popups = game::MoneyPopups::Instance();
        ASSERT_NE(popups, nullptr);
        popups->Gain(10.0f, eng::Vec3(-1.5f, 5.0f, 0.0f));
        popups->Loss(127.0f, eng::Vec3(1.5f, 5.0f, 0.0f));
        game.Run(12);
        EXPECT_GE(ExpectReadable(game, "the money texts"), 2);
    }
    app::test::AppTestFolder folder(std::string("contrast-offer-") + shape.name);
    Game game(shape, folder / "settings.store", {"TutorialShowed=2", "CurrentMoney=600"});
    game.Run(30);
    ASSERT_TRUE(game.Tap("FullscreenButton"));
    game.Run(170);
    EXPECT_GT(ExpectReadable(game, "the offer"), 1);
}

TEST_P(Readable, EachRoomsArrivalAnOpenPanelAndTheLevelComplete) {
    const Shape& shape = GetParam();
    for (const char* area : {"1", "2", "3"}) {
        const std::string state = std::string("room ") + area;
        app::test::AppTestFolder folder(std::string("contrast-room") + area + "-" + shape.name);
        Game game(shape, folder / "settings.store",
                  {"TutorialShowed=2", "CurrentMoney=600", "Money=600", std::string("IdleArea=") + area});
        game.Run(30);
        ASSERT_TRUE(game.Tap("FullscreenButton")) << state;
        game.Run(170);
        ASSERT_TRUE(game.Tap("IdleTransitionButton")) << state;
        game.Run(200);   // past the loading screen, "DRAG TO MOVE" up
        EXPECT_GT(ExpectReadable(game, state + ": the arrival"), 8);
        ASSERT_TRUE(game.Tap("/Canvas/Button")) << state;
        game.Run(30);
        EXPECT_GT(ExpectReadable(game, state + ": a panel open"), 3);
        ASSERT_TRUE(game.Tap("CloseButton")) << state;
        game.Run(30);
        ASSERT_TRUE(game.Tap("NextLevelButton")) << state;
        game.Run(60);
        EXPECT_GT(ExpectReadable(game, state + ": the level complete"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Readable, ::testing::ValuesIn(Shapes), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

// The measure itself, on drawn-by-hand pixels: white on a thin outline over a pale sky fails,
// on a wide one passes, and dark text on white passes without one.
TEST(ContrastMeasure, ATextIsJudgedByWhatLiesRightAroundItsGlyphs) {
    struct Case {
        const char* name;
        int outline;            // pixels of dark ring around the stroke
        eng::Rgba8 text, ring, back;
        bool readable;
    };
    const eng::Rgba8 white{255, 255, 255, 255}, dark{31, 41, 55, 255}, sky{170, 215, 245, 255};
    const Case cases[] = {
        {"white, no outline, on the sky", 0, white, dark, sky, false},
        {"white, a one-pixel outline, on the sky", 1, white, dark, sky, false},
        {"white, a two-pixel outline, on the sky", 2, white, dark, sky, true},
        {"dark on white, no outline", 0, dark, dark, white, true},
    };
    for (const Case& c : cases) {
        eng::Image frame(40, 20, c.back);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const int d = std::max(std::abs(x - 20) - 8, std::abs(y - 10) - 2);   // a bar 17 x 5
                if (d <= 0) frame.SetPixel(x, y, c.text);
                else if (d <= c.outline) frame.SetPixel(x, y, c.ring);
            }
        const eng::Color colour(c.text.r / 255.0f, c.text.g / 255.0f, c.text.b / 255.0f, 1.0f);
        const Reading r = Read(frame, eng::PixelRect{{4.0f, 2.0f}, {36.0f, 18.0f}}, colour);
        EXPECT_GE(r.fill, FewestFill) << c.name;
        EXPECT_EQ(r.contrast >= MinimumContrast, c.readable) << c.name << ": " << r.contrast;
    }
}

}  // namespace
