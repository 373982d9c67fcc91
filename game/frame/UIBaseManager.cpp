// UIBaseManager: the screen work of the start, continue and retry taps and of winning or losing.
#include "game/frame/UIBaseManager.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/guidance/HapticManager.h"
#include "game/runner/MoneySpawner.h"
#include "game/guidance/Sounds.h"

namespace game {

// Drives the level's screens. Start looks up the spawner, label, buttons and panels once and binds
// the presses; the tap methods, SuccesGame and FailGame then work on those stored references.
// InitObjects has to run before AddListeners, which uses the three buttons without checking them.
// A missing child, label or button is a setup failure, while a missing spawner or money manager is
// only logged and the rest of the step still runs.
void UIBaseManager::Start() {
    moneySpawner = GetEngine().FindFirstObjectOfType<MoneySpawner>();
    if (!moneySpawner)
        eng::Log::Line("UIBaseManager on %s: no MoneySpawner in the scene; the start tap starts no waves",
                       Owner().Path().c_str());
    CPIVideo();
    InitObjects();
    AddListeners();
    tapToStartBtn->Owner().SetActive(true);
}

eng::SceneObject& UIBaseManager::RequireChild(const char* name) const {
    eng::SceneObject* child = Owner().FindChild(name);
    // The dereference below relies on FailSetup not returning.
    if (!child) eng::FailSetup("no child \"%s\"", name);
    return *child;
}

void UIBaseManager::CPIVideo() {
    if (!isCpiVideo) return;
    // Only alpha changes: the children stay active, so the lookups and listeners set up next work
    // the same with or without the flag.
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i)
        if (auto* group = Owner().Child(i).GetComponent<eng::CanvasGroup>()) group->alpha = 0.0f;
}

void UIBaseManager::InitObjects() {
    // The success and fail screens start hidden, so their buttons are looked up among hidden objects too.
    eng::SceneObject& levelBar = RequireChild("LevelBar");
    levelText = levelBar.GetComponentInChildren<eng::Label>(true);
    eng::Require(levelText, "no label inside \"LevelBar\"");

    eng::SceneObject& startObject = RequireChild("FullscreenButton");
    tapToStartBtn = startObject.GetComponent<eng::Button>();
    if (!tapToStartBtn)
        eng::FailSetup("no button on \"FullscreenButton\"");

    failPanel = &RequireChild("FullscreenFail");
    tapToRetryBtn = failPanel->GetComponentInChildren<eng::Button>(true);
    eng::Require(tapToRetryBtn, "no button inside \"FullscreenFail\"");

    successPanel = &RequireChild("FullscreenSuccess");
    tapToContinue = successPanel->GetComponentInChildren<eng::Button>(true);
    if (!tapToContinue)
        eng::FailSetup("no button inside \"FullscreenSuccess\"");

    // The 1 applies only when the key is absent, so a first launch reads LVL 1; a stored 0 would
    // be drawn as LVL 0.
    levelText->SetTextFormat("LVL %d", static_cast<int>(GetEngine().Store().GetInt(SettingsKeys::Level, 1)));
    idleToRunnerLoadingScreen = &RequireChild("IdleToRunnerLoading");
}

void UIBaseManager::AddListeners() {
    // Bound through the overridable operations, so a derived manager's versions run.
    tapToContinue->onClick.AddListener(this, [this] {
        Sounds::Tap();
        TapToContinue();
    });
    tapToRetryBtn->onClick.AddListener(this, [this] {
        Sounds::Tap();
        TapToRetry();
    });
    tapToStartBtn->onClick.AddListener(this, [this] {
        Sounds::Tap();
        TapToStart();
    });
}

void UIBaseManager::TapToStart() {
    // Each screen's button works once per scene.
    if (tapToStartBtn) {
        // Drops every handler on the button, not just the one AddListeners bound, so anything else
        // that listens to this press goes too.
        tapToStartBtn->onClick.RemoveAllListeners();
        tapToStartBtn->Owner().SetActive(false);
    }
    // The spawner is optional: without one the tap still hides the button and only the flag is
    // skipped.
    if (MoneySpawner* spawner = moneySpawner.Get()) spawner->isGameStart = true;
}

void UIBaseManager::TapToContinue() {
    if (tapToContinue) tapToContinue->onClick.RemoveAllListeners();
    if (idleToRunnerLoadingScreen) idleToRunnerLoadingScreen->SetActive(true);
    // However soon the player continues, the money the transfer was to move reaches the bank
    // before the run's money is emptied.
    if (GManager* controller = GetEngine().FindFirstObjectOfType<GManager>()) controller->FinishTransfer();
    // Adds the negated balance, so a run holding 250 is changed by -250. The balance has to be
    // read after FinishTransfer, which may still need it.
    if (MoneyManager* manager = MoneyManager::Instance())
        manager->IncreaseCurrentMoneyAndWrite(-manager->currentMoney);
    else
        eng::Log::Line("UIBaseManager on %s: no MoneyManager in the scene; the run's money is not emptied",
                       Owner().Path().c_str());
}

// The base only unhooks the button; what a retry does further is left to overrides, such as
// UIManager raising OnRetry.
void UIBaseManager::TapToRetry() {
    if (tapToRetryBtn) tapToRetryBtn->onClick.RemoveAllListeners();
}

void UIBaseManager::SuccesGame() {
    if (!successPanel) {
        eng::Log::Line("UIBaseManager on %s: no success screen to show", Owner().Path().c_str());
        return;
    }
    // The panel's own active flag serves as the once-only latch, so hiding the panel again would
    // re-arm the haptic and sound. Returning here ends only the base step: UIManager's override
    // still raises OnSuccess on every call.
    if (successPanel->IsActiveSelf()) return;
    HapticManager::Haptic(HapticType::Success);
    Sounds::LevelComplete();
    successPanel->SetActive(true);
}

void UIBaseManager::FailGame() {
    if (!failPanel) {
        eng::Log::Line("UIBaseManager on %s: no fail screen to show", Owner().Path().c_str());
        return;
    }
    // Same latch as in SuccesGame, kept separately on the fail panel.
    if (failPanel->IsActiveSelf()) return;
    HapticManager::Haptic(HapticType::Failure);
    failPanel->SetActive(true);
}

}  // namespace game
