// Builds the run controller's objects.
#include "content/scenes/RunControllerContent.h"

#include <string>

#include "content/kit/Palette.h"
#include "content/kit/Widgets.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/frame/GManager.h"
#include "game/frame/GoalProgress.h"
#include "game/frame/NextLevelButton.h"
#include "game/frame/OfferSummary.h"

namespace content {
using kit::OutlinedText;
using kit::Pinned;

namespace {

constexpr eng::Color BankGreen = eng::Color::Hex(0x1E7B34);   // money gained, dark enough to read on white

// Gives a label's text room for any line the game writes into it later, as the level loads:
// the offer, first shown in play, then writes it without allocating.
eng::Label& WithRoom(eng::Label& label) {
    const std::string kept = label.Text();
    label.SetText(std::string(64, ' '));
    label.SetText(kept);
    return label;
}

// The bar toward the goal, under the goal's count: a dark track and the green share earned.
void GoalBar(eng::Engine& e, eng::SceneObject& goal, game::GManager& gm) {
    eng::SceneObject& bar = Pinned(e, "GoalProgress", goal, eng::Vec2(0.5f, 0.0f), eng::Vec2(0.0f, -124.0f),
                                   eng::Vec2(300.0f, 28.0f));
    kit::RoundedPanel(bar, eng::Color(0.12f, 0.16f, 0.22f, 0.55f), false, 14);
    eng::SceneObject& fillObject = Pinned(e, "Fill", bar, eng::Vec2(0.5f, 0.5f), eng::Vec2(0.0f), eng::Vec2(288.0f, 18.0f));
    eng::UiImage& fill = kit::RoundedPanel(fillObject, Palette::Green, false, 9);
    fill.type = eng::ImageType::Filled;
    fill.fillMethod = eng::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    auto& progress = bar.AddComponent<game::GoalProgress>();
    progress.gManager = &gm;
    progress.fill = &fill;
    progress.bar = &bar;
}

}  // namespace

game::GManager& BuildRunController(eng::Engine& e, RunnerLevel& runner, RunnerInterface& ui) {
    eng::SceneObject& canvasObject = e.CreateObject("Canvas");
    kit::ScreenCanvas(canvasObject, 5);
    e.CreateObject("UpgradeButtons", &canvasObject);   // the shop's buttons go here

    auto& gm = e.CreateObject("GManager", runner.root).AddComponent<game::GManager>();
    // A scene opened before any level is stored plays to level 1's target.
    gm.targetMoney = 500;
    gm.mainCamera = runner.camera ? &runner.camera->Owner() : nullptr;
    // What of the runner's interface leaves with the runner; the bank's counter stays.
    if (ui.root) {
        gm.levelImage = ui.root->FindChild("LevelBar");
        gm.currentMoneyText = ui.root->FindChild("MoneyBar/CurrentMoney");
        gm.panel = ui.root->FindChild("ComboUI");
    }

    // The target: "GOAL" over the number, at the right under the bank's counter, as the sound
    // switch sits at the left under the run's.
    const float underTopBar = -kit::TopBarHeight - 20.0f;
    eng::SceneObject& goal = Pinned(e, "GoalText", canvasObject, eng::Vec2(1.0f, 1.0f),
                                    eng::Vec2(-kit::SafeMargin, underTopBar), eng::Vec2(330.0f, 56.0f));
    kit::InSafeArea(*goal.GetComponent<eng::UiRect>());
    OutlinedText(kit::Stretched(e, "Text", goal), "GOAL", 44.0f);
    gm.goalText = &goal;
    eng::SceneObject& target = Pinned(e, "TargetMoney", canvasObject, eng::Vec2(1.0f, 1.0f),
                                      eng::Vec2(-kit::SafeMargin, underTopBar - 60.0f), eng::Vec2(330.0f, 80.0f));
    kit::InSafeArea(*target.GetComponent<eng::UiRect>());
    gm.targetMoneyText = &OutlinedText(target, "500", 64.0f);
    GoalBar(e, goal, gm);

    // The offer: a white panel in the thumb zone, above the shop's row, with its green button,
    // over a dimmed screen. It is a canvas of its own over the runner's interface, so a hint
    // still open (the swerve panel after a relaunch with the target earned) lies under it.
    eng::SceneObject& offer = e.CreateObject("IdleTransition");
    kit::ScreenCanvas(offer, kit::OfferSortOrder);
    kit::Fill(offer, eng::Color(0.0f, 0.0f, 0.0f, 0.35f), false);
    const eng::Vec2 panelSize{860.0f, 700.0f};
    kit::Shadow(e, offer, eng::Vec2(0.5f, 0.0f), eng::Vec2(0.0f, 380.0f), panelSize);
    eng::SceneObject& panel = Pinned(e, "Panel", offer, eng::Vec2(0.5f, 0.0f), eng::Vec2(0.0f, 380.0f),
                                     panelSize);   // above the shop row
    kit::RoundedPanel(panel, Palette::White, true);
    eng::SceneObject& title = Pinned(e, "Title", panel, eng::Vec2(0.5f, 1.0f), eng::Vec2(0.0f, -50.0f),
                                     eng::Vec2(800.0f, 130.0f));
    kit::DarkText(kit::Stretched(e, "Text", title), "TARGET REACHED!", 72.0f);
    // What taking it does: the amount banked and the goal, and what the bank does not take.
    auto& summary = offer.AddComponent<game::OfferSummary>();
    summary.gManager = &gm;
    eng::SceneObject& amount = Pinned(e, "Amount", panel, eng::Vec2(0.5f, 1.0f), eng::Vec2(0.0f, -190.0f),
                                      eng::Vec2(800.0f, 110.0f));
    summary.amountText = &WithRoom(kit::DarkText(amount, "+500 TO THE BANK", 68.0f));
    summary.amountText->color = BankGreen;
    summary.goalText = &WithRoom(kit::DarkText(Pinned(e, "Goal", panel, eng::Vec2(0.5f, 1.0f),
                                                      eng::Vec2(0.0f, -305.0f), eng::Vec2(800.0f, 60.0f)),
                                               "GOAL 500", 48.0f));
    summary.overText = &WithRoom(kit::DarkText(Pinned(e, "NotBanked", panel, eng::Vec2(0.5f, 1.0f),
                                                      eng::Vec2(0.0f, -375.0f), eng::Vec2(800.0f, 56.0f)),
                                               "", 38.0f));
    summary.overText->Owner().SetActive(false);
    gm.idleTransitionButton = &kit::GreenButton(e, panel, "IdleTransitionButton", "FURNISH", eng::Vec2(0.5f, 0.0f),
                                                eng::Vec2(0.0f, 60.0f));
    offer.SetActive(false);
    gm.idleTransition = &offer;

    // The transition's loading screen is a canvas of its own over every other one: nothing of
    // the runner or the idle world shows through it while the scene switches beneath.
    eng::SceneObject& loading = e.CreateObject("LoadingScreen");
    kit::ScreenCanvas(loading, kit::CoverSortOrder);
    kit::Fill(loading, Palette::Green, true);
    OutlinedText(kit::Stretched(e, "Text", loading), "LOADING...", 96.0f);
    loading.SetActive(false);
    gm.loadingScreen = &loading;

    // At the top left, where the run's money was: the lower half belongs to the idle world's
    // joystick, and a thumb landing there must not end the level.
    eng::SceneObject& next = kit::GreenButton(e, canvasObject, "NextLevelButton", "NEXT LEVEL", eng::Vec2(0.0f, 1.0f),
                                         eng::Vec2(kit::SafeMargin, 0.0f)).Owner();
    kit::InSafeArea(*next.GetComponent<eng::UiRect>()).size = eng::Vec2(440.0f, 124.0f);
    next.AddComponent<game::NextLevelButton>();
    next.SetActive(false);
    gm.nextLevelButton = &next;

    // The idle world's camera: behind and above, switched to perspective at the transition.
    eng::SceneObject& idleCam = e.CreateObject("IdleCamera");
    idleCam.SetPosition(eng::Vec3(0.0f, 12.0f, -112.0f));
    idleCam.SetRotation(eng::EulerDegrees(45.0f, 0.0f, 0.0f));
    auto& cam = idleCam.AddComponent<eng::Camera>();
    cam.SetOrthographic(true);
    cam.orthographicSize = 8.0f;
    gm.cam = &cam;
    gm.secondCamera = &idleCam;

    // The rooms of the idle world, far from the runner; the idle world's builders fill them.
    for (int i = 0; i < 3; ++i) {
        eng::SceneObject& room = e.CreateObject(i == 0 ? "Idle1" : i == 1 ? "Idle2" : "Idle3");
        room.SetPosition(eng::Vec3(0.0f, 0.0f, -100.0f));
        (i == 0 ? gm.idle1 : i == 1 ? gm.idle2 : gm.idle3) = &room;
    }
    return gm;
}

}  // namespace content
