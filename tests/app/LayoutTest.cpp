// The interface fits every phone shape: on the runner's start screen with its shop, the offer,
// the idle arrival in each room, an open purchase panel and the level-complete screen, at 9:16,
// 9:19.5, 9:20, 3:4 and 9:21 (with and without a notch's inset), every element of the layout
// dump lies inside the screen and its safe area, and no two elements that take touches lie over
// each other. A screen-wide layer (a dimmer, the start screen's catcher, the joystick's area)
// covers the whole screen by design and is left out of both rules, as is an element over its
// own ancestor (a button on its panel).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/common/AppOptions.h"
#include "app/common/GameSession.h"
#include "app/common/UiDump.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiRect.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/ShapedGame.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
    const char* safeArea;   // --safe-area, or nullptr
};

const Shape Shapes[] = {
    {"9x16", 540, 960, nullptr},      {"9x19.5", 390, 844, nullptr}, {"9x20", 360, 800, nullptr},
    {"3x4", 720, 960, nullptr},       {"9x21", 1080, 2520, nullptr}, {"9x21-notch", 1080, 2520, "0,132,0,0"},
};

// One game on a fresh store at a shape (under its notch, if it has one).
class Game : public app::test::ShapedGame {
public:
    Game(const Shape& shape, const std::string& store, std::vector<std::string> fresh)
        : ShapedGame(shape.width, shape.height, store, fresh,
                     shape.safeArea ? std::vector<std::string>{"--safe-area", shape.safeArea} : std::vector<std::string>{}) {}
};

bool FillsScreen(const eng::PixelRect& r, eng::Vec2 screen) {
    return r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= screen.x - 0.5f && r.max.y >= screen.y - 0.5f;
}

bool IsAncestor(const std::string& a, const std::string& b) {
    return b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '/';
}

std::string Where(const eng::UiElement& e) {
    char buf[160];
    std::snprintf(buf, sizeof buf, " \"%s\" at [%.0f, %.0f .. %.0f, %.0f]", e.text.c_str(), e.rect.min.x, e.rect.min.y,
                  e.rect.max.x, e.rect.max.y);
    return e.path + buf;
}

// The two rules on the current frame; state names the screen for the failure messages.
void CheckLayout(Game& game, const std::string& state) {
    SCOPED_TRACE(state);
    const eng::Engine& engine = game.Engine();
    const eng::Vec2 screen = engine.Input().screenSize;
    const eng::PixelRect safe = eng::UiLayout::SafeRect(screen, engine.Input().safeInsets);
    const std::vector<eng::UiElement> elements = game.Elements();
    ASSERT_FALSE(elements.empty());
    constexpr float slack = 0.5f;   // a rounded pixel
    std::vector<const eng::UiElement*> touch;
    for (const eng::UiElement& e : elements) {
        if (FillsScreen(e.rect, screen)) continue;
        EXPECT_TRUE(e.rect.min.x >= safe.min.x - slack && e.rect.min.y >= safe.min.y - slack &&
                    e.rect.max.x <= safe.max.x + slack && e.rect.max.y <= safe.max.y + slack)
            << Where(e) << " leaves the safe area [" << safe.min.x << ", " << safe.min.y << " .. " << safe.max.x << ", "
            << safe.max.y << "]";
        if (e.touch && e.rect.Width() > 0.0f && e.rect.Height() > 0.0f) touch.push_back(&e);
    }
    for (std::size_t i = 0; i < touch.size(); ++i)
        for (std::size_t j = i + 1; j < touch.size(); ++j) {
            const eng::UiElement& a = *touch[i];
            const eng::UiElement& b = *touch[j];
            if (IsAncestor(a.path, b.path) || IsAncestor(b.path, a.path)) continue;
            const bool overlap = a.rect.min.x < b.rect.max.x - slack && b.rect.min.x < a.rect.max.x - slack &&
                                 a.rect.min.y < b.rect.max.y - slack && b.rect.min.y < a.rect.max.y - slack;
            EXPECT_FALSE(overlap) << Where(a) << " and " << Where(b) << " both take touches";
        }
}

class Layout : public ::testing::TestWithParam<Shape> {};

TEST_P(Layout, TheRunnersStartShopAndOfferFit) {
    const Shape& shape = GetParam();
    app::test::AppTestFolder folder(std::string("layout-runner-") + shape.name);
    Game game(shape, folder / "settings.store", {"TutorialShowed=2", "CurrentMoney=600"});
    game.Run(30);
    CheckLayout(game, "the start screen and the shop");
    ASSERT_TRUE(game.Tap("FullscreenButton"));
    game.Run(170);
    CheckLayout(game, "the offer");
}

TEST_P(Layout, EachRoomsArrivalItsPanelAndTheLevelCompleteScreenFit) {
    const Shape& shape = GetParam();
    struct Room {
        const char* area;
        const char* sign;   // a sign whose panel is opened
    };
    const Room rooms[] = {{"1", "CouchParent/Canvas/Button"}, {"2", "/Canvas/Button"}, {"3", "/Canvas/Button"}};
    for (const Room& room : rooms) {
        const std::string state = std::string("room ") + room.area;
        app::test::AppTestFolder folder(std::string("layout-room") + room.area + "-" + shape.name);
        Game game(shape, folder / "settings.store",
                  {"TutorialShowed=2", "CurrentMoney=600", "Money=600", std::string("IdleArea=") + room.area});
        game.Run(30);
        ASSERT_TRUE(game.Tap("FullscreenButton")) << state;
        game.Run(170);
        ASSERT_TRUE(game.Tap("IdleTransitionButton")) << state;
        game.Run(400);
        CheckLayout(game, state + ": the arrival");
        ASSERT_TRUE(game.Tap(room.sign)) << state;
        game.Run(30);
        CheckLayout(game, state + ": a panel open");
        ASSERT_TRUE(game.Tap("CloseButton")) << state;
        game.Run(30);
        ASSERT_TRUE(game.Tap("NextLevelButton")) << state;
        game.Run(60);
        CheckLayout(game, state + ": the level complete");
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout, ::testing::ValuesIn(Shapes), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '.' || c == '-') c = '_';
    return name;
});

// The dump says what the element list says, in pixels from the top left, with the safe area.
TEST(Layout, TheDumpGivesTheScreenTheSafeAreaAndEachElementFromTheTopLeft) {
    app::test::AppTestFolder folder("layout-dump");
    const Shape notch{"notch", 1080, 2520, "0,132,0,0"};
    Game game(notch, folder / "settings.store", {});
    game.Run(30);
    const std::string json = app::UiDumpJson(game.Engine());
    EXPECT_EQ(json.rfind("{\"width\": 1080, \"height\": 2520, \"safeArea\": [0, 132, 0, 48], \"elements\": [", 0), 0u)
        << json.substr(0, 200);
    // The level pill: 124 high, its top at the notch's inset.
    const std::string pill = "{\"path\": \"RunnerInterface/LevelBar/Pill\", \"kind\": \"image\", \"text\": \"\", \"rect\": [410, 132, 260, 124], \"touch\": false, \"order\": ";
    EXPECT_NE(json.find(pill), std::string::npos) << json;
    EXPECT_NE(json.find("\"kind\": \"button\", \"text\": \"LVL 1\""), std::string::npos);
}

// While the character walks the flat the camera follows it, and the zones' signs it leaves
// behind are kept at the screen's edge: there two of them once stood on one another (SPEED under
// NEW AREA). The first run's idle half, scripted at 9:16, is looked at every 50 frames.
TEST(Layout, ZoneSignsKeptAtTheScreensEdgeNeverLieOverOneAnother) {
    app::test::AppTestFolder folder("layout-zone-signs");
    const Shape shape{"9x16", 540, 960, nullptr};
    Game game(shape, folder / "settings.store", {});
    eng::InputScript script;
    std::string error;
    const std::string inputs = std::string(PF_TEST_INPUTS) + "/";
    ASSERT_TRUE(script.Parse(app::test::ReadText(inputs + "level1-first-run.input") +
                                 app::test::ReadText(inputs + "level1-idle.input"), error))
        << error;
    game.Play(script);
    game.Run(2200);   // the offer is taken near frame 2122
    int looks = 0;
    for (int step = 0; step < 30; ++step, game.Run(50)) {
        // Each zone's sign: the box around the shown parts of "<zone>/Canvas".
        std::vector<std::pair<std::string, eng::PixelRect>> signs;
        for (const eng::UiElement& e : game.Elements()) {
            const std::size_t canvas = e.path.find("/Canvas/");
            if (e.path.rfind("IdleWorld/", 0) != 0 || canvas == std::string::npos) continue;
            const std::string zone = e.path.substr(0, canvas);
            auto it = std::find_if(signs.begin(), signs.end(), [&](const auto& s) { return s.first == zone; });
            if (it == signs.end()) signs.emplace_back(zone, e.rect);
            else {
                eng::PixelRect& box = it->second;
                box.min = eng::Vec2(std::min(box.min.x, e.rect.min.x), std::min(box.min.y, e.rect.min.y));
                box.max = eng::Vec2(std::max(box.max.x, e.rect.max.x), std::max(box.max.y, e.rect.max.y));
            }
        }
        looks += signs.size() >= 2;
        for (std::size_t i = 0; i < signs.size(); ++i)
            for (std::size_t j = i + 1; j < signs.size(); ++j) {
                const eng::PixelRect& a = signs[i].second;
                const eng::PixelRect& b = signs[j].second;
                const bool apart = a.max.x <= b.min.x + 0.5f || b.max.x <= a.min.x + 0.5f || a.max.y <= b.min.y + 0.5f ||
                                   b.max.y <= a.min.y + 0.5f;
                EXPECT_TRUE(apart) << signs[i].first << " lies over " << signs[j].first << " at frame "
                                   << game.Engine().Time().frameCount;
            }
    }
    EXPECT_GT(looks, 10) << "the zones' signs were seldom shown";
}

}  // namespace
