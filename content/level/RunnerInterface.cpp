// The runner's interface, laid out on the 1080 x 1920 reference canvas: what the player reads
// (level, money, bank) along the top of the screen's safe area, what the player taps in
// the lower half. Every direct child of the root carries a canvas group so the capture mode
// can fade the whole interface out while it keeps taking taps.
#include "content/level/RunnerInterface.h"

#include <string>

#include "content/art/InterfaceSprites.h"
#include "content/kit/Palette.h"
#include "content/kit/Widgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/LevelCompleteSummary.h"
#include "game/frame/TutorialTypes.h"
#include "game/frame/UIManager.h"
#include "game/guidance/ItemPointer.h"
#include "game/guidance/SoundSwitch.h"
#include "game/guidance/TutorialManager.h"

namespace content {

namespace {

const eng::Color Dim = eng::Color(0.0f, 0.0f, 0.0f, 0.45f);

using eng::Vec2;
using kit::Child;
using kit::DarkText;
using kit::OutlinedText;
using kit::Pinned;
using kit::RoundedPanel;
using kit::SafeMargin;
using kit::TopBarHeight;

// A direct child of the root: fills the screen, fades with the capture mode.
eng::SceneObject& Layer(eng::Engine& e, const char* name, eng::SceneObject& root, bool active,
                        bool blocksRaycasts = true) {
    eng::SceneObject& o = kit::Stretched(e, name, root);
    o.AddComponent<eng::CanvasGroup>().blocksRaycasts = blocksRaycasts;
    o.SetActive(active);
    return o;
}

void HandImage(eng::Engine& e, eng::SceneObject& parent, Vec2 anchor, Vec2 position, float rollDegrees = 0.0f) {
    eng::SceneObject& o = Child(e, "Hand", parent);
    Pinned(o, anchor, position, {160.0f, 220.0f});
    o.SetLocalRotation(eng::EulerDegrees(0.0f, 0.0f, rollDegrees));
    kit::Picture(o, InterfaceSprites::Hand());
}

// The top bar across the reference width of 1080, at the top of the safe area: the run's money at
// the left, the level pill in the middle, the bank at the right, with room between them on
// every screen (the canvas keeps all 1080 across). What sits under it (the sound switch at the
// left, the goal at the right) starts below kit::TopBarHeight.
constexpr float CounterWidth = 330.0f;
constexpr float LevelPillWidth = 260.0f;

void LevelBar(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& bar = Layer(e, "LevelBar", root, true, false);
    const Vec2 anchor{0.5f, 1.0f};
    const Vec2 at{0.0f, 0.0f};
    const Vec2 size{LevelPillWidth, TopBarHeight};
    kit::InSafeArea(kit::Shadow(e, bar, anchor, at + Vec2(0.0f, -6.0f), size));   // its soft edge inside the safe area too
    eng::SceneObject& pill = Child(e, "Pill", bar);
    kit::InSafeArea(Pinned(pill, anchor, at, size));
    RoundedPanel(pill, Palette::Green, false);
    OutlinedText(kit::Stretched(e, "LevelText", pill), "LVL 1", 56.0f);   // "LVL 123" still fits
}

// How a counter tells its balance apart: its panel, icon and caption.
struct CounterLook {
    const char* name;
    const char* caption;
    eng::Color panel;
    eng::Color captionColor;
    std::shared_ptr<const eng::Image> icon;
    Vec2 iconSize;   // reference pixels, in the sprite's proportions
};

// One counter: the icon and caption on the top line, the amount in large dark digits under
// them across the whole panel, so a bank of seven digits still fits.
eng::Label& Counter(eng::Engine& e, eng::SceneObject& parent, const CounterLook& look, Vec2 anchor, Vec2 at,
                    eng::SceneObject*& panelOut) {
    eng::SceneObject& panel = Child(e, look.name, parent);
    kit::InSafeArea(Pinned(panel, anchor, at, {CounterWidth, TopBarHeight}));
    RoundedPanel(panel, look.panel, false);
    kit::Picture(Pinned(e, "Icon", panel, {0.0f, 1.0f}, {18.0f + (64.0f - look.iconSize.x) * 0.5f, -10.0f}, look.iconSize),
                 look.icon);
    eng::SceneObject& caption = Pinned(e, "Caption", panel, {0.0f, 1.0f}, {94.0f, -8.0f}, {220.0f, 44.0f});
    DarkText(caption, look.caption, 38.0f, eng::TextAlign::Left).color = look.captionColor;
    eng::SceneObject& text = Pinned(e, "Amount", panel, {0.0f, 0.0f}, {18.0f, 6.0f}, {CounterWidth - 36.0f, 68.0f});
    panelOut = &panel;
    return DarkText(text, "0", 60.0f, eng::TextAlign::Left);
}

game::MoneyManager& MoneyBar(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& bar = Layer(e, "MoneyBar", root, true, false);
    eng::SceneObject* runPanel = nullptr;
    eng::SceneObject* bankPanel = nullptr;
    // The run's money is white with a green note and "RUN"; the bank gold with a bank front.
    const CounterLook runLook{"CurrentMoney", "RUN", Palette::White, Palette::GreenInk,
                              InterfaceSprites::NoteIcon(), {64.0f, 38.0f}};
    const CounterLook bankLook{"Money", "BANK", Palette::Gold, Palette::GoldInk, InterfaceSprites::BankIcon(),
                               {48.0f, 48.0f}};
    eng::Label& run = Counter(e, bar, runLook, {0.0f, 1.0f}, {SafeMargin, 0.0f}, runPanel);
    eng::Label& bank = Counter(e, bar, bankLook, {1.0f, 1.0f}, {-SafeMargin, 0.0f}, bankPanel);

    // The icon the manager copies into its pool.
    eng::SceneObject& icon = e.CreateTemplate("MoneyIcon");
    icon.AddComponent<eng::UiRect>().size = {120.0f, 72.0f};
    kit::Picture(icon, InterfaceSprites::NoteIcon());

    game::MoneyManager& manager = bar.AddComponent<game::MoneyManager>();
    manager.moneyObject = icon;
    manager.moneyText = bank;
    manager.moneyBG = bankPanel;
    manager.moneyTargetInUI = bankPanel->FindChild("Icon");
    manager.currentMoneyText = run;
    manager.currentMoneyBG = runPanel;
    manager.currentMoneyTargetInUI = runPanel->FindChild("Icon");
    return manager;
}

void StartScreen(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& screen = Layer(e, "FullscreenButton", root, true);
    kit::Fill(screen, eng::Color::Clear(), true);   // the whole screen takes the tap
    eng::Button& button = screen.AddComponent<eng::Button>();
    button.colors = {eng::Color::Clear(), eng::Color::Clear(), eng::Color::Clear(), eng::Color::Clear()};
    // Above the table's front edge on every shape: the runner's camera keeps the same world
    // height on screen, so the edge lies a fixed fifth of the screen up.
    constexpr Vec2 aboveTheTable{0.5f, 0.2f};
    HandImage(e, screen, aboveTheTable, {40.0f, 190.0f}, -12.0f);
    OutlinedText(Pinned(e, "Hint", screen, aboveTheTable, {0.0f, 30.0f}, {960.0f, 120.0f}), "TAP TO START", 80.0f);
}

eng::SceneObject& EndScreen(eng::Engine& e, eng::SceneObject& root, const char* name, const char* title,
                            const char* subtitle, const char* buttonText, Vec2 at = {0.0f, 160.0f},
                            Vec2 size = {900.0f, 480.0f}, Vec2 anchor = {0.5f, 0.5f}) {
    eng::SceneObject& screen = Layer(e, name, root, false);
    kit::Fill(screen, Dim, true);   // blocks touches to the play behind
    kit::Shadow(e, screen, anchor, at, size);
    eng::SceneObject& panel = Pinned(e, "Panel", screen, anchor, at, size);
    RoundedPanel(panel, Palette::White, false);
    DarkText(Pinned(e, "Title", panel, {0.5f, 1.0f}, {0.0f, -70.0f}, {840.0f, 150.0f}), title, 120.0f);
    DarkText(Pinned(e, "Subtitle", panel, {0.5f, 1.0f}, {0.0f, -250.0f}, {840.0f, 90.0f}), subtitle, 56.0f);
    kit::GreenButton(e, screen, "Button", buttonText, {0.5f, 0.0f}, {0.0f, 420.0f});
    return screen;
}

// Gives a label's text room for any line the game writes into it later, as the level loads:
// the success screen, first shown in play, then writes it without allocating.
eng::Label& WithRoom(eng::Label& label) {
    const std::string kept = label.Text();
    label.SetText(std::string(64, ' '));
    label.SetText(kept);
    return label;
}

// The success screen: its panel low, above the button at the bottom of the thumb zone, so a
// furnished room stays in view above it, with what the level banked and how far the room is
// under the title.
void SuccessScreen(eng::Engine& e, eng::SceneObject& root) {
    constexpr float ButtonBottom = 120.0f;
    constexpr float PanelBottom = ButtonBottom + kit::ButtonSize.y + 40.0f;
    eng::SceneObject& screen = EndScreen(e, root, "FullscreenSuccess", game::LevelCompleteSummary::Praise,
                                         game::LevelCompleteSummary::Complete, "CONTINUE", {0.0f, PanelBottom},
                                         {900.0f, 500.0f}, {0.5f, 0.0f});
    screen.FindChild("Button")->GetComponent<eng::UiRect>()->anchoredPosition = {0.0f, ButtonBottom};
    eng::SceneObject& panel = *screen.FindChild("Panel");
    panel.FindChild("Title")->GetComponent<eng::UiRect>()->anchoredPosition = {0.0f, -30.0f};
    panel.FindChild("Subtitle")->GetComponent<eng::UiRect>()->anchoredPosition = {0.0f, -175.0f};
    auto& summary = screen.AddComponent<game::LevelCompleteSummary>();
    summary.veil = screen.GetComponent<eng::UiImage>();
    summary.plainVeilAlpha = Dim.a;
    summary.title = &WithRoom(*panel.FindChild("Title")->GetComponent<eng::Label>());
    summary.subtitle = &WithRoom(*panel.FindChild("Subtitle")->GetComponent<eng::Label>());
    summary.earnedText = &WithRoom(DarkText(Pinned(e, "Earned", panel, {0.5f, 1.0f}, {0.0f, -270.0f}, {840.0f, 90.0f}),
                                            "+0 TO THE BANK", 64.0f));
    summary.earnedText->color = eng::Color::Hex(0x1E7B34);   // money gained, dark enough for white
    summary.roomText = &WithRoom(DarkText(Pinned(e, "Room", panel, {0.5f, 1.0f}, {0.0f, -375.0f}, {840.0f, 80.0f}),
                                          "ROOM 1: 0/7 PIECES", 48.0f));
}

void LoadingScreen(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& screen = Layer(e, "IdleToRunnerLoading", root, false);
    kit::Fill(screen, eng::Color::Hex(0x8FD3FF), true);
    OutlinedText(Pinned(e, "Text", screen, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 140.0f}), "LOADING...", 96.0f);
}

// The tutorial panels, hidden until the manager opens one: a hand and a hint in the thumb zone.
game::TutorialManager& Tutorials(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& layer = Layer(e, "Tutorials", root, true, false);
    struct Panel {
        const char* name;
        const char* hint;
        float handX;
        float roll;
        float anchorY = 0.0f;    // fraction of the screen's height the panel stands on
        float hintY = 360.0f;    // the hint's middle above that, and the hand's
        float handY = 520.0f;
    };
    // "DRAG TO MOVE" stands in the middle of the idle world's view, between the character (which
    // the camera keeps a little below the middle) and the room's signs: clear of the zones
    // along the bottom, the hand at its left.
    const Panel panels[] = {
        {game::TutorialTypes::TapAndHold, "TAP AND HOLD", 0.0f, 0.0f},
        {game::TutorialTypes::TapTap, "TAP TAP!", 0.0f, 0.0f},
        {game::TutorialTypes::Swerve, "SWIPE TO CUT", 0.0f, -20.0f},
        {game::TutorialTypes::DragAndMove, "DRAG TO MOVE", -445.0f, 12.0f, 0.5f, 40.0f, 20.0f},
        {game::TutorialTypes::SlideLeft, "SLIDE LEFT", -160.0f, 20.0f},
        {game::TutorialTypes::SlideRight, "SLIDE RIGHT", 160.0f, -20.0f},
    };
    for (const Panel& p : panels) {
        eng::SceneObject& panel = kit::Stretched(e, p.name, layer);
        HandImage(e, panel, {0.5f, p.anchorY}, {p.handX, p.handY}, p.roll);
        kit::PlatedText(e, panel, "Hint", p.hint, 72.0f, {0.5f, p.anchorY}, {0.0f, p.hintY});
        panel.SetActive(false);
    }
    return layer.AddComponent<game::TutorialManager>();
}

}  // namespace

game::ItemPointer& BuildItemPointer(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& layer = Layer(e, "ItemPointer", root, true, false);
    eng::SceneObject& marker = Child(e, "Pointer", layer);
    marker.AddComponent<eng::UiRect>().size = {112.0f, 112.0f};
    kit::Picture(marker, InterfaceSprites::Sign());
    marker.SetActive(false);   // shown once an item is marked
    game::ItemPointer& pointer = layer.AddComponent<game::ItemPointer>();
    pointer.arrow = InterfaceSprites::Arrow();
    pointer.sign = InterfaceSprites::Sign();
    return pointer;
}

// The sound switch: a small round white button under the run's counter, at the left, where
// the goal (at the right) leaves room.
void SoundButton(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& layer = Layer(e, "SoundBar", root, true, true);
    const Vec2 anchor{0.0f, 1.0f};
    const Vec2 at{SafeMargin, -TopBarHeight - 24.0f};
    const Vec2 size{112.0f, 112.0f};
    eng::SceneObject& object = Child(e, "SoundButton", layer);
    kit::InSafeArea(Pinned(object, anchor, at, size));
    eng::UiImage& face = RoundedPanel(object, Palette::White, true, 56);
    eng::Button& button = object.AddComponent<eng::Button>();
    button.targetImage = &face;
    game::SoundSwitch& sound = object.AddComponent<game::SoundSwitch>();
    sound.button = &button;
    for (bool on : {true, false}) {
        eng::SceneObject& icon = kit::Stretched(e, on ? "On" : "Off", object);
        kit::Picture(icon, InterfaceSprites::Speaker(on));
        (on ? sound.onIcon : sound.offIcon) = &icon;
    }
}

RunnerInterface BuildRunnerInterface(eng::Engine& engine, eng::SceneObject* parent, bool isCpiVideo) {
    RunnerInterface made;
    eng::SceneObject& root = engine.CreateObject("RunnerInterface", parent);
    // Above the world's labels and the idle world's signs and panels: the end screens and the
    // loading screen after them must cover all of it.
    kit::ScreenCanvas(root, kit::OfferSortOrder - 5);
    made.root = &root;

    // Drawn in this order: the pointer and the start screen lie under the end screens, and the
    // loading screen covers everything.
    LevelBar(engine, root);
    made.moneyManager = &MoneyBar(engine, root);
    made.tutorialManager = &Tutorials(engine, root);
    made.itemPointer = &BuildItemPointer(engine, root);
    StartScreen(engine, root);
    SoundButton(engine, root);   // above the start screen: switching sound does not start the run
    SuccessScreen(engine, root);
    EndScreen(engine, root, "FullscreenFail", "OOPS!", "LEVEL FAILED", "RETRY");
    LoadingScreen(engine, root);

    game::UIManager& ui = root.AddComponent<game::UIManager>();
    ui.isCpiVideo = isCpiVideo;
    made.uiManager = &ui;
    return made;
}

}  // namespace content
