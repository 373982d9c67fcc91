// Builds the run controller's objects.
#include "content/runner/RunControllerContent.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShapes.h"
#include "game/frame/GManager.h"
#include "game/frame/NextLevelButton.h"

namespace content {
namespace {

// Makes the objects that the run's GManager works with and stores a pointer to each in its fields:
// the goal display, the offer to move on, the loading screen, the next-level button, the idle
// camera and three rooms. The small helpers stack up: a pinned rectangle, a rounded panel and a
// stretched text together give a green button. The canvas comes first, since the interface parts
// hang from it, and the GManager next, since the later steps fill its fields. The offer, the
// loading screen and the next-level button are built complete and then switched off, ready for
// later code to show.
eng::SceneObject& Pinned(eng::Engine& e, const char* name, eng::SceneObject& parent, eng::Vec2 anchor,
                         eng::Vec2 at, eng::Vec2 size) {
    eng::SceneObject& o = e.CreateObject(name, &parent);
    o.AddComponent<eng::UiRect>().Pin(anchor, at, size);
    return o;
}

// The label gets a child object of its own that stretches over the parent, so the parent can carry
// a panel image as well and must already have its size. The label is returned so that a caller can
// change its look, as the offer's title does with the outline.
eng::Label& Text(eng::Engine& e, eng::SceneObject& parent, const char* text, float size, eng::Color color) {
    eng::SceneObject& o = e.CreateObject("Text", &parent);
    o.AddComponent<eng::UiRect>().Stretch();
    auto& label = o.AddComponent<eng::Label>();
    label.SetText(text);
    label.style.fontSize = size;
    label.color = color;
    label.outlineColor = eng::Color::Hex(0x1F2937);
    label.outlineWidth = 3.0f;
    return label;
}

eng::UiImage& Panel(eng::SceneObject& o, eng::Color color, bool takesTouches) {
    auto& image = o.AddComponent<eng::UiImage>();
    image.sprite = eng::UiShapes::RoundedRect(28);
    image.type = eng::ImageType::Sliced;
    // One more than the corner radius of 28, so the whole curve lies in the corners that slicing
    // leaves unstretched at any panel size.
    image.sliceBorder = 29.0f;
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

eng::Button& GreenButton(eng::Engine& e, eng::SceneObject& parent, const char* name, const char* text,
                         eng::Vec2 anchor, eng::Vec2 at) {
    eng::SceneObject& o = Pinned(e, name, parent, anchor, at, eng::Vec2(640.0f, 170.0f));
    // The panel stays white because the green comes from the button's state colours below. It
    // takes touches so that a tap has something to land on.
    Panel(o, eng::Color::White(), true);
    auto& button = o.AddComponent<eng::Button>();
    button.colors.normal = eng::Color::Hex(0x34C759);
    button.colors.highlighted = eng::Color::Hex(0x4CD471);
    button.colors.pressed = eng::Color::Hex(0x2A9E47);
    Text(e, o, text, 64.0f, eng::Color::White());
    return button;
}

}  // namespace

game::GManager& BuildRunController(eng::Engine& e, RunnerLevel& runner, RunnerInterface& ui) {
    (void)ui;
    eng::SceneObject& canvasObject = e.CreateObject("Canvas");
    // Lower than the 10 of the runner interface's canvas, so that one lies on top where the two
    // overlap.
    canvasObject.AddComponent<eng::Canvas>().sortOrder = 5;
    e.CreateObject("UpgradeButtons", &canvasObject);   // the shop's buttons go here

    auto& gm = e.CreateObject("GManager", runner.root).AddComponent<game::GManager>();
    // A scene opened before any level is stored plays to level 1's target.
    gm.targetMoney = 500;
    // The field wants the object, not the camera component, hence Owner(). A level without a
    // camera leaves it null.
    gm.mainCamera = runner.camera ? &runner.camera->Owner() : nullptr;

    // The target: "GOAL" over the number, at the top right under the safe margin.
    eng::SceneObject& goal = Pinned(e, "GoalText", canvasObject, eng::Vec2(1.0f, 1.0f), eng::Vec2(-40.0f, -190.0f),
                                    eng::Vec2(300.0f, 60.0f));
    Text(e, goal, "GOAL", 44.0f, eng::Color::White());
    gm.goalText = &goal;
    // The y of -250 is the word's -190 less its height of 60, so the number starts right where
    // "GOAL" ends.
    eng::SceneObject& target = Pinned(e, "TargetMoney", canvasObject, eng::Vec2(1.0f, 1.0f),
                                      eng::Vec2(-40.0f, -250.0f), eng::Vec2(300.0f, 80.0f));
    auto& targetLabel = target.AddComponent<eng::Label>();
    targetLabel.style.fontSize = 64.0f;
    targetLabel.outlineColor = eng::Color::Hex(0x1F2937);
    targetLabel.outlineWidth = 3.0f;
    // Must match the targetMoney set above, or the number shown and the number played for
    // disagree.
    targetLabel.SetText("500");
    gm.targetMoneyText = &targetLabel;

    // The offer: a white panel in the thumb zone, above the shop's row, with its green button.
    eng::SceneObject& offer = Pinned(e, "IdleTransition", canvasObject, eng::Vec2(0.5f, 0.0f),
                                     eng::Vec2(0.0f, 380.0f), eng::Vec2(860.0f, 520.0f));   // above the shop row
    Panel(offer, eng::Color::White(), true);
    eng::SceneObject& title = Pinned(e, "Title", offer, eng::Vec2(0.5f, 1.0f), eng::Vec2(0.0f, -60.0f),
                                     eng::Vec2(800.0f, 140.0f));
    // The letters have the same dark colour as the helper's outline, which would only thicken
    // them, so it is turned off.
    Text(e, title, "TARGET REACHED!", 72.0f, eng::Color::Hex(0x1F2937)).outlineWidth = 0.0f;
    gm.idleTransitionButton = &GreenButton(e, offer, "IdleTransitionButton", "FURNISH", eng::Vec2(0.5f, 0.0f),
                                           eng::Vec2(0.0f, 60.0f));
    offer.SetActive(false);
    gm.idleTransition = &offer;

    eng::SceneObject& loading = e.CreateObject("LoadingScreen", &canvasObject);
    loading.AddComponent<eng::UiRect>().Stretch();
    // Without the sprite the panel is a plain fill; the rounded corners would let the scene show
    // at the screen's corners.
    Panel(loading, eng::Color::Hex(0x34C759), true).sprite = nullptr;
    Text(e, loading, "LOADING...", 96.0f, eng::Color::White());
    loading.SetActive(false);
    gm.loadingScreen = &loading;

    eng::SceneObject& next = GreenButton(e, canvasObject, "NextLevelButton", "NEXT LEVEL", eng::Vec2(0.5f, 0.0f),
                                         eng::Vec2(0.0f, 120.0f)).Owner();
    next.AddComponent<game::NextLevelButton>();
    next.SetActive(false);
    gm.nextLevelButton = &next;

    // The idle world's camera: behind and above, switched to perspective at the transition.
    eng::SceneObject& idleCam = e.CreateObject("IdleCamera");
    idleCam.SetPosition(eng::Vec3(0.0f, 12.0f, -112.0f));
    // Tilted 45 degrees down from a height of 12, the view meets the ground 12 units ahead: -112 +
    // 12 = -100, the z where the rooms stand. Move the rooms and the camera together.
    idleCam.SetRotation(eng::EulerDegrees(45.0f, 0.0f, 0.0f));
    auto& cam = idleCam.AddComponent<eng::Camera>();
    cam.SetOrthographic(true);
    cam.orthographicSize = 8.0f;
    gm.cam = &cam;
    gm.secondCamera = &idleCam;

    // The rooms of the idle world, far from the runner; the idle world's builders fill them.
    for (int i = 0; i < 3; ++i) {
        // The three rooms share one position, so they overlap if more than one is filled and shown
        // at once.
        eng::SceneObject& room = e.CreateObject(i == 0 ? "Idle1" : i == 1 ? "Idle2" : "Idle3");
        room.SetPosition(eng::Vec3(0.0f, 0.0f, -100.0f));
        (i == 0 ? gm.idle1 : i == 1 ? gm.idle2 : gm.idle3) = &room;
    }
    return gm;
}

}  // namespace content
