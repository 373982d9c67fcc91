// The runner's interface, laid out on the 1080 x 1920 reference canvas: what the player reads
// (level, money, bank) along the top inside the 48-pixel safe margin, what the player taps in
// the lower half. Every direct child of the root carries a canvas group so the capture mode
// can fade the whole interface out while it keeps taking taps.
#include "content/runner/RunnerInterface.h"

#include "content/runner/InterfaceSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiColor.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShapes.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/TutorialTypes.h"
#include "game/frame/UIManager.h"
#include "game/guidance/ItemPointer.h"
#include "game/guidance/TutorialManager.h"

namespace content {

namespace {

// Builds the interface as one tree under a root canvas and returns pointers to the root and to the
// managers that run it. Each screen or bar starts as a full-screen layer, which the helpers then
// fill with panels, shadows, texts and buttons. Creation order is drawing order, both among the
// layers and inside them, so moving a call changes what covers what. The bars, tutorials and
// pointer let touches through, while the start, end and loading screens catch them. No pointer to
// those catching screens is returned, so other code has to find them in the tree.
constexpr float SafeMargin = 48.0f;
// Shared by the panels, their shadows and the slice borders, so that a new radius keeps all three
// in step.
constexpr int PanelRadius = 28;
const eng::Color Dim = eng::Color(0.0f, 0.0f, 0.0f, 0.45f);

using eng::Vec2;

eng::SceneObject& Child(eng::Engine& e, const char* name, eng::SceneObject& parent) {
    return e.CreateObject(name, &parent);
}

// A direct child of the root: fills the screen, fades with the capture mode.
eng::SceneObject& Layer(eng::Engine& e, const char* name, eng::SceneObject& root, bool active,
                        bool blocksRaycasts = true) {
    eng::SceneObject& o = Child(e, name, root);
    o.AddComponent<eng::UiRect>().Stretch();
    // Turned off for layers that only show things. They span the whole screen too, and the
    // pointer's layer lies over all the others, so a blocking one would keep taps from the buttons
    // beneath.
    o.AddComponent<eng::CanvasGroup>().blocksRaycasts = blocksRaycasts;
    o.SetActive(active);
    return o;
}

// Adds the rectangle itself, so the object must not have one yet. Positions count from the anchor
// with y upward: {0, -48} at a top anchor is 48 pixels below the top edge. The object's own
// matching edge or corner is placed there, so a larger size grows away from the anchor.
eng::UiRect& Pinned(eng::SceneObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    eng::UiRect& rect = o.AddComponent<eng::UiRect>();
    rect.Pin(anchor, position, size);
    return rect;
}

eng::UiImage& RoundedPanel(eng::SceneObject& o, eng::Color color, bool takesTouches) {
    eng::UiImage& image = o.AddComponent<eng::UiImage>();
    image.sprite = eng::UiShapes::RoundedRect(PanelRadius);
    image.type = eng::ImageType::Sliced;
    // 28 + 1 = 29 keeps the full curve inside the corners, which slicing does not stretch.
    image.sliceBorder = PanelRadius + 1;
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

// Call this before making the panel it belongs to, with the same parent, or the shadow is drawn
// over the panel.
void Shadow(eng::Engine& e, eng::SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    constexpr int blur = 16;
    eng::SceneObject& o = Child(e, "Shadow", parent);
    // The blur needs 16 pixels on each side, so a 240 x 112 panel gets a 272 x 144 shadow, moved
    // 10 down. With a centred anchor the extra spreads evenly; with an edge anchor it all goes one
    // way and the caller has to make up for it.
    Pinned(o, anchor, position + Vec2(0.0f, -10.0f), size + Vec2(2.0f * blur));
    eng::UiImage& image = o.AddComponent<eng::UiImage>();
    image.sprite = eng::UiShapes::SoftShadow(PanelRadius, blur);
    image.type = eng::ImageType::Sliced;
    // The fixed corner has to hold the curve and the blur around it: 28 + 16 = 44.
    image.sliceBorder = PanelRadius + blur;
    image.color = eng::Color(1.0f, 1.0f, 1.0f, 0.35f);
    image.raycastTarget = false;
}

// White bold text with a dark outline, for coloured backgrounds.
eng::Label& OutlinedText(eng::SceneObject& o, const char* text, float size) {
    // Only the label is added here; the caller gives the object its rectangle.
    eng::Label& label = o.AddComponent<eng::Label>();
    label.SetText(text);
    label.style.fontSize = size;
    label.color = eng::UiColors::White;
    label.outlineColor = eng::UiColors::DarkText;
    label.outlineWidth = 3.0f;
    return label;
}

// Dark bold text, for white panels.
eng::Label& DarkText(eng::SceneObject& o, const char* text, float size, eng::TextAlign align = eng::TextAlign::Center) {
    eng::Label& label = o.AddComponent<eng::Label>();
    label.SetText(text);
    label.style.fontSize = size;
    label.style.alignment = align;
    // Keeps a growing amount on one line instead of breaking it inside the low panel.
    label.style.wrap = false;
    label.color = eng::UiColors::DarkText;
    return label;
}

// The button is pinned to its parent's bottom centre, so the y passed in is the height above the
// parent's lower edge.
eng::Button& GreenButton(eng::Engine& e, eng::SceneObject& parent, const char* text, Vec2 position) {
    eng::SceneObject& o = Child(e, "Button", parent);
    Pinned(o, {0.5f, 0.0f}, position, {640.0f, 170.0f});
    // White here, because the green and its pressed and disabled shades come from the button's
    // state colours.
    RoundedPanel(o, eng::UiColors::White, true);
    eng::Button& button = o.AddComponent<eng::Button>();
    button.colors.normal = eng::UiColors::Primary;
    button.colors.highlighted = eng::Color::Hex(0x4CD471);
    button.colors.pressed = eng::Color::Hex(0x2A9E47);
    button.colors.disabled = eng::UiColors::Disabled;
    eng::SceneObject& label = Child(e, "Text", o);
    label.AddComponent<eng::UiRect>().Stretch();
    OutlinedText(label, text, 64.0f);
    return button;
}

void HandImage(eng::Engine& e, eng::SceneObject& parent, Vec2 anchor, Vec2 position, float rollDegrees = 0.0f) {
    eng::SceneObject& o = Child(e, "Hand", parent);
    Pinned(o, anchor, position, {160.0f, 220.0f});
    // A positive roll tips the hand to the left and a negative one to the right, as the two slide
    // panels use it with 20 and -20.
    o.SetLocalRotation(eng::EulerDegrees(0.0f, 0.0f, rollDegrees));
    eng::UiImage& image = o.AddComponent<eng::UiImage>();
    image.sprite = InterfaceSprites::Hand();
    // The hand lies where the player is invited to tap, so it must not catch the touch itself.
    image.raycastTarget = false;
}

void LevelBar(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& bar = Layer(e, "LevelBar", root, true, false);
    const Vec2 anchor{0.5f, 1.0f};
    const Vec2 at{0.0f, -SafeMargin};
    const Vec2 size{240.0f, 112.0f};
    // The pill hangs from the top edge, so the shadow's extra 32 pixels of height would all go
    // downward. Raising it by the blur of 16 centres it again, and only the 10-pixel drop remains.
    Shadow(e, bar, anchor, at + Vec2(0.0f, 16.0f), size);
    eng::SceneObject& pill = Child(e, "Pill", bar);
    Pinned(pill, anchor, at, size);
    RoundedPanel(pill, eng::UiColors::Primary, false);
    eng::SceneObject& text = Child(e, "LevelText", pill);
    text.AddComponent<eng::UiRect>().Stretch();
    OutlinedText(text, "LVL 1", 64.0f);
}

// One counter: a white panel with the note icon on the left and the amount in dark digits.
eng::Label& Counter(eng::Engine& e, eng::SceneObject& parent, const char* name, Vec2 anchor, Vec2 at,
                    eng::SceneObject*& panelOut) {
    // On 1080 pixels the left counter spans 48 to 408, the pill 420 to 660 and the right counter
    // 672 to 1032. The gaps are just 12 pixels, so a wider panel would touch the pill.
    const Vec2 size{360.0f, 112.0f};   // two counters and the pill fit across 1080
    eng::SceneObject& panel = Child(e, name, parent);
    Pinned(panel, anchor, at, size);
    RoundedPanel(panel, eng::UiColors::White, false);
    eng::SceneObject& icon = Child(e, "Icon", panel);
    Pinned(icon, {0.0f, 0.5f}, {16.0f, 0.0f}, {96.0f, 58.0f});
    eng::UiImage& image = icon.AddComponent<eng::UiImage>();
    image.sprite = InterfaceSprites::NoteIcon();
    image.raycastTarget = false;
    eng::SceneObject& text = Child(e, "Amount", panel);
    eng::UiRect& rect = text.AddComponent<eng::UiRect>();
    // The left inset is the icon's 16 + 96 plus a gap of 12, which leaves 360 - 124 - 16 = 220
    // pixels for the digits.
    rect.Stretch(124.0f, 0.0f, 16.0f, 0.0f);
    // The label is the return value, so the panel goes back through the reference; the manager
    // needs both.
    panelOut = &panel;
    return DarkText(text, "0", 60.0f, eng::TextAlign::Left);
}

game::MoneyManager& MoneyBar(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& bar = Layer(e, "MoneyBar", root, true, false);
    eng::SceneObject* runPanel = nullptr;
    eng::SceneObject* bankPanel = nullptr;
    // The run's money at the left, the bank at the right, both level with the level pill.
    eng::Label& run = Counter(e, bar, "CurrentMoney", {0.0f, 1.0f}, {SafeMargin, -SafeMargin}, runPanel);
    eng::Label& bank = Counter(e, bar, "Money", {1.0f, 1.0f}, {-SafeMargin, -SafeMargin}, bankPanel);

    // The icon the manager copies into its pool.
    eng::SceneObject& icon = e.CreateTemplate("MoneyIcon");
    icon.AddComponent<eng::UiRect>().size = {120.0f, 72.0f};
    eng::UiImage& iconImage = icon.AddComponent<eng::UiImage>();
    iconImage.sprite = InterfaceSprites::NoteIcon();
    iconImage.raycastTarget = false;

    game::MoneyManager& manager = bar.AddComponent<game::MoneyManager>();
    manager.moneyObject = icon;
    // The money fields take the bank's counter on the right, the currentMoney fields the run's
    // counter on the left. The names are close and easy to swap.
    manager.moneyText = bank;
    manager.moneyBG = bankPanel;
    // Found by the name that Counter gives the icon, so renaming it there breaks both lookups
    // here.
    manager.moneyTargetInUI = bankPanel->FindChild("Icon");
    manager.currentMoneyText = run;
    manager.currentMoneyBG = runPanel;
    manager.currentMoneyTargetInUI = runPanel->FindChild("Icon");
    return manager;
}

void StartScreen(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& screen = Layer(e, "FullscreenButton", root, true);
    eng::UiImage& catcher = screen.AddComponent<eng::UiImage>();   // the whole screen takes the tap
    catcher.color = eng::Color::Clear();
    eng::Button& button = screen.AddComponent<eng::Button>();
    // Clear in all four states, so that no press or highlight tints the whole screen.
    button.colors = {eng::Color::Clear(), eng::Color::Clear(), eng::Color::Clear(), eng::Color::Clear()};
    HandImage(e, screen, {0.5f, 0.0f}, {40.0f, 560.0f}, -12.0f);
    eng::SceneObject& hint = Child(e, "Hint", screen);
    Pinned(hint, {0.5f, 0.0f}, {0.0f, 400.0f}, {960.0f, 120.0f});
    OutlinedText(hint, "TAP TO START", 80.0f);
}

// Success and failure share this layout and differ only in name and texts. The screen starts
// hidden.
void EndScreen(eng::Engine& e, eng::SceneObject& root, const char* name, const char* title, const char* subtitle,
               const char* buttonText) {
    eng::SceneObject& screen = Layer(e, name, root, false);
    eng::UiImage& dim = screen.AddComponent<eng::UiImage>();   // blocks touches to the play behind
    dim.color = Dim;
    const Vec2 anchor{0.5f, 0.5f};
    // The panel's centre is 160 above the middle, so on the 1920-pixel canvas it spans 880 to 1360
    // from the bottom.
    const Vec2 at{0.0f, 160.0f};
    const Vec2 size{900.0f, 480.0f};
    Shadow(e, screen, anchor, at, size);
    eng::SceneObject& panel = Child(e, "Panel", screen);
    Pinned(panel, anchor, at, size);
    RoundedPanel(panel, eng::UiColors::White, false);
    eng::SceneObject& titleObject = Child(e, "Title", panel);
    Pinned(titleObject, {0.5f, 1.0f}, {0.0f, -70.0f}, {840.0f, 150.0f});
    DarkText(titleObject, title, 120.0f);
    eng::SceneObject& subtitleObject = Child(e, "Subtitle", panel);
    Pinned(subtitleObject, {0.5f, 1.0f}, {0.0f, -250.0f}, {840.0f, 90.0f});
    DarkText(subtitleObject, subtitle, 56.0f);
    // A child of the screen, not of the panel, so 420 counts from the screen's bottom. The button
    // ends at 590, well below the panel and within the thumb's reach.
    GreenButton(e, screen, buttonText, {0.0f, 420.0f});
}

void LoadingScreen(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& screen = Layer(e, "IdleToRunnerLoading", root, false);
    eng::UiImage& background = screen.AddComponent<eng::UiImage>();
    // An opaque fill. As the layer comes after the end screens, it hides them and everything else
    // but the pointer.
    background.color = eng::Color::Hex(0x8FD3FF);
    eng::SceneObject& text = Child(e, "Text", screen);
    Pinned(text, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 140.0f});
    OutlinedText(text, "LOADING...", 96.0f);
}

// The tutorial panels, hidden until the manager opens one: a hand and a hint in the thumb zone.
game::TutorialManager& Tutorials(eng::Engine& e, eng::SceneObject& root) {
    // The layer stays active while its panels are hidden, so the manager on it is not switched off
    // with them.
    eng::SceneObject& layer = Layer(e, "Tutorials", root, true, false);
    struct Panel {
        const char* name;
        const char* hint;
        float handX;
        float roll;
    };
    // One row makes one panel. The names come from TutorialTypes, so the panels carry the same
    // strings as the game code that uses those constants.
    const Panel panels[] = {
        {game::TutorialTypes::TapAndHold, "TAP AND HOLD", 0.0f, 0.0f},
        {game::TutorialTypes::TapTap, "TAP TAP!", 0.0f, 0.0f},
        {game::TutorialTypes::Swerve, "SWIPE TO CUT", 0.0f, -20.0f},
        {game::TutorialTypes::DragAndMove, "DRAG TO MOVE", 0.0f, 0.0f},
        {game::TutorialTypes::SlideLeft, "SLIDE LEFT", -160.0f, 20.0f},
        {game::TutorialTypes::SlideRight, "SLIDE RIGHT", 160.0f, -20.0f},
    };
    for (const Panel& p : panels) {
        eng::SceneObject& panel = Child(e, p.name, layer);
        panel.AddComponent<eng::UiRect>().Stretch();
        HandImage(e, panel, {0.5f, 0.0f}, {p.handX, 520.0f}, p.roll);
        eng::SceneObject& hint = Child(e, "Hint", panel);
        Pinned(hint, {0.5f, 0.0f}, {0.0f, 360.0f}, {980.0f, 120.0f});
        OutlinedText(hint, p.hint, 72.0f);
        panel.SetActive(false);
    }
    // Added once the panels are in place, so they all exist before the manager does.
    return layer.AddComponent<game::TutorialManager>();
}

game::ItemPointer& Pointer(eng::Engine& e, eng::SceneObject& root) {
    eng::SceneObject& layer = Layer(e, "ItemPointer", root, true, false);
    eng::SceneObject& marker = Child(e, "Pointer", layer);
    marker.AddComponent<eng::UiRect>().size = {112.0f, 112.0f};
    eng::UiImage& image = marker.AddComponent<eng::UiImage>();
    image.sprite = InterfaceSprites::Sign();
    image.raycastTarget = false;
    marker.SetActive(false);   // shown once an item is marked
    // Sits on the layer rather than on the marker, which starts inactive, so hiding the marker
    // does not stop the component.
    game::ItemPointer& pointer = layer.AddComponent<game::ItemPointer>();
    pointer.arrow = InterfaceSprites::Arrow();
    pointer.sign = InterfaceSprites::Sign();
    return pointer;
}

}  // namespace

// The pointers returned refer to objects in the scene and are good only as long as the root lives.
RunnerInterface BuildRunnerInterface(eng::Engine& engine, eng::SceneObject* parent, bool isCpiVideo) {
    RunnerInterface made;
    eng::SceneObject& root = engine.CreateObject("RunnerInterface", parent);
    eng::Canvas& canvas = root.AddComponent<eng::Canvas>();
    canvas.sortOrder = 10;   // above the world's labels
    made.root = &root;

    // Drawn in this order: the start screen lies under the end screens, the pointer on top.
    LevelBar(engine, root);
    made.moneyManager = &MoneyBar(engine, root);
    made.tutorialManager = &Tutorials(engine, root);
    StartScreen(engine, root);
    EndScreen(engine, root, "FullscreenSuccess", "GREAT!", "LEVEL COMPLETE", "CONTINUE");
    EndScreen(engine, root, "FullscreenFail", "OOPS!", "LEVEL FAILED", "RETRY");
    LoadingScreen(engine, root);
    made.itemPointer = &Pointer(engine, root);

    // Comes last, so the whole tree is there when the component is added.
    game::UIManager& ui = root.AddComponent<game::UIManager>();
    ui.isCpiVideo = isCpiVideo;
    made.uiManager = &ui;
    return made;
}

}  // namespace content
