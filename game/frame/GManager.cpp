// The run controller's start, frame watch, transition and stepwise transfer into the bank.
#include "game/frame/GManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/runner/Blade.h"
#include "game/runner/MoneySpawner.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/TutorialManager.h"
#include "game/idle/RoomTables.h"

namespace game {
namespace {

// The whole text as a number; false for empty text or anything after the number.
bool ParseNumber(const std::string& text, float& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return false;
    while (*end == ' ') ++end;
    if (*end != '\0') return false;
    out = value;
    return true;
}

void Show(const eng::Ref<eng::SceneObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

// Every room's pieces unbought; a piece not bought is not written.
void ClearRoomPieces(eng::SettingsStore& store) {
    auto clear = [&](const std::string& key) {
        if (store.GetInt(key) != 0) store.SetInt(key, 0);
    };
    for (const RoomTable* room : RoomTables)
        for (const RoomPiece& piece : room->pieces) clear(piece.key);
}

}  // namespace

int32_t GManager::TargetForLevel(int32_t level, int32_t sceneValue) {
    switch (level) {
        case 1: return 500;
        case 2: return 5000;
        case 3: return 20000;
        case 4: return 50000;
        case 5: return 75000;
        default: break;
    }
    if (level <= 0) return sceneValue;
    eng::SettingsStore& store = eng::Engine::Current().Store();
    int32_t a = store.GetInt(SettingsKeys::TargetMoney, SettingsKeys::TargetMoneyDefault);
    // Every start above level 5 raises the target; it stops growing where an int would overflow.
    int32_t raised = a <= std::numeric_limits<int32_t>::max() - 50000 ? a + 50000 : a;
    store.SetInt(SettingsKeys::TargetMoney, raised);
    return store.GetInt(SettingsKeys::TargetMoney);
}

void GManager::OnCreate() { slicedMoneyList.reserve(PileCapacity); }

void GManager::OnStart() {
    eng::Engine& engine = GetEngine();
    blade = engine.FindFirstObjectOfType<Blade>();
    moneySpawner = engine.FindFirstObjectOfType<MoneySpawner>();

    eng::SettingsStore& store = engine.Store();
    const int32_t level = store.GetInt(SettingsKeys::Level);
    eng::Log::Line("%d", level);
    targetMoney = TargetForLevel(level, targetMoney);

    whichIdle = store.GetInt(SettingsKeys::IdleArea, SettingsKeys::IdleAreaDefault);
    if (store.GetInt(SettingsKeys::IdleArea) == 0) {
        // A stored 0 follows room 3's completion, which then clears every room's pieces; a
        // process killed part-way through that leaves some still bought, cleared here.
        if (store.HasKey(SettingsKeys::IdleArea)) ClearRoomPieces(store);
        store.SetInt(SettingsKeys::IdleArea, 1);
        whichIdle = 1;
    }

    eng::SceneObject* canvas = engine.FindByName("Canvas");
    eng::SceneObject* buttons = canvas ? canvas->FindChild("UpgradeButtons") : nullptr;
    eng::Require(buttons, "no object \"Canvas\" with a child \"UpgradeButtons\"");
    upgradeButtons = buttons;

    eng::Require(targetMoneyText, "targetMoneyText is not set");
    targetMoneyText->SetNumber(targetMoney);

    SetIdleArea();

    eng::Require(idleTransitionButton, "idleTransitionButton is not set");
    idleTransitionButton->onClick.AddListener(this, [this] {
        Sounds::Tap();
        IdleTransition();
    });
}

void GManager::SetIdleArea() {
    if (whichIdle < 1 || whichIdle > 3) return;
    Show(idle1, whichIdle == 1);
    Show(idle2, whichIdle == 2);
    Show(idle3, whichIdle == 3);
}

void GManager::OnFrame(float) {
    MoneyManager* manager = MoneyManager::Instance();
    eng::Require(manager, "the scene has no MoneyManager");
    if (manager->currentMoney >= static_cast<float>(targetMoney)) {
        if (moneySpawner) moneySpawner->SetEnabled(false);
        // The offer waits for the start tap: on a relaunch with the target already earned the
        // start screen is still up, takes every tap, and would be drawn across the offer.
        const bool started = !moneySpawner || moneySpawner->isGameStart;
        if (!isFinished && started) {
            if (idleTransition && !idleTransition->IsActiveSelf()) Sounds::Goal();
            Show(idleTransition, true);
        }
    }
    // Once the offer is taken the run's money moves to the bank even if a hazard took some of
    // it below the target while the offer was showing: the player must not lose the run.
    if (isFinished && !isInProcess && moneyTransfer) {
        isInProcess = true;
        StartRoutine(MoneyTransfer());
    }

    // Diagnostic lines, written when the values change so the log keeps its failure lines.
    const int32_t storedArea = GetEngine().Store().GetInt(SettingsKeys::IdleArea);
    if (whichIdle != loggedWhichIdle_ || storedArea != loggedIdleArea_) {
        eng::Log::Line("whichidle %d", whichIdle);
        eng::Log::Line("IdleArea %d", storedArea);
        loggedWhichIdle_ = whichIdle;
        loggedIdleArea_ = storedArea;
    }
}

void GManager::IdleTransition() {
    if (isFinished) return;   // one transition per scene
    if (moneySpawner) moneySpawner->finish = false;
    if (blade) {
        blade->setKnife = false;
        Show(blade->knife, false);
        // The blade takes touches only in the runner: dragging the joystick must not cut the pile.
        blade->SetEnabled(false);
        if (auto* capsule = blade->Owner().GetComponent<eng::CapsuleCollider>()) capsule->SetEnabled(false);
    }
    Show(mainCamera, false);
    if (cam) cam->SetOrthographic(false);
    Show(upgradeButtons, false);
    Show(levelImage, false);
    Show(nextLevelButton, true);
    Show(panel, false);
    Show(currentMoneyText, false);
    // The runner's goal and its hint stay with the runner: the goal's label still counts the
    // transfer down, unseen, while the bank's counter shows the money arriving.
    Show(goalText, false);
    if (targetMoneyText) Show(eng::Ref<eng::SceneObject>(&targetMoneyText->Owner()), false);
    if (TutorialManager* tutorials = TutorialManager::Instance()) {
        tutorials->StopAllRoutines();
        tutorials->CloseTutorial();
    }
    Show(loadingScreen, true);
    StartRoutine(CloseLoadingScreen());
    Show(idleTransition, false);
    isFinished = true;
    StartRoutine(MoneyTransferSetTrue());
}

eng::Routine GManager::CloseLoadingScreen() {
    co_await eng::WaitSeconds(2.0f);
    Show(loadingScreen, false);
    // The joystick comes once the idle world is in view, so its "DragAndMove" hint shows for
    // all of its time instead of under the loading screen.
    Show(idleInterface, true);
}

eng::Routine GManager::MoneyTransferSetTrue() {
    co_await eng::WaitSeconds(3.0f);
    moneyTransfer = true;
}

eng::Routine GManager::MoneyTransfer() {
    eng::Require(targetMoneyText, "targetMoneyText is not set");
    float shown = 0.0f;
    if (!ParseNumber(targetMoneyText->Text(), shown))
        eng::FailSetup("the target label \"%s\" does not hold a number; nothing moved to the bank",
                       targetMoneyText->Text().c_str());
    MoneyManager* manager = MoneyManager::Instance();
    eng::Require(manager, "the scene has no MoneyManager");

    // The bank receives the target; money above it stays in the run and is cleared with it.
    // Money a hazard took after the offer was taken is not made up: the bank gets what is left.
    const float amount = std::max(0.0f, std::min(shown, manager->currentMoney));
    manager->currentMoney = amount;
    if (amount != shown) targetMoneyText->SetNumber(amount);

    // Steps of 100, one per frame; the last step moves only what is left, so the run's money
    // ends at exactly 0 and the bank never receives more than the run held.
    while (manager->currentMoney > 0.0f) {
        const float step = std::min(TransferStep, manager->currentMoney);
        float label = 0.0f;
        if (!ParseNumber(targetMoneyText->Text(), label)) label = manager->currentMoney;
        targetMoneyText->SetNumber(std::max(0.0f, label - step));
        manager->IncreaseMoneyAndWrite(step);
        manager->IncreaseCurrentMoneyAndWrite(-step);
        bankedThisLevel += step;
        // Each step is seen going from the goal's count into the bank's counter.
        if (const auto* rect = targetMoneyText->Owner().GetComponent<eng::UiRect>())
            manager->FlyToBank(rect->ScreenRect().Center());
        co_await eng::WaitFrame{};
        manager = MoneyManager::Instance();
        eng::Require(manager, "the MoneyManager is gone mid-transfer");
    }
    targetMoneyText->SetNumber(0);

    Show(eng::Ref<eng::SceneObject>(&targetMoneyText->Owner()), false);
    Show(goalText, false);
}

void GManager::FinishTransfer() {
    if (!isFinished) return;   // no offer taken: nothing is owed to the bank
    MoneyManager* manager = MoneyManager::Instance();
    if (!manager) {
        eng::Log::Line("GManager on '%s': the scene has no MoneyManager; the transfer cannot finish",
                       Owner().Path().c_str());
        return;
    }
    // Started: the run's money is what is left of the target. Not started yet: what the
    // transfer would have moved, the target as its label shows it, at most the run's money.
    float amount = manager->currentMoney;
    if (!isInProcess) {
        float shown = 0.0f;
        if (!targetMoneyText || !ParseNumber(targetMoneyText->Text(), shown)) {
            eng::Log::Line("GManager on '%s': no target label to read; the run's money goes to the bank as it is",
                           Owner().Path().c_str());
            shown = manager->currentMoney;
        }
        amount = std::max(0.0f, std::min(shown, manager->currentMoney));
        isInProcess = true;   // the stepwise transfer never starts now
    }
    if (amount > 0.0f) {
        manager->IncreaseMoneyAndWrite(amount);
        manager->IncreaseCurrentMoneyAndWrite(-amount);
        bankedThisLevel += amount;
    }
    if (targetMoneyText) targetMoneyText->SetNumber(0);
}

float GManager::BankedThisLevel() const {
    const MoneyManager* manager = MoneyManager::Instance();
    if (!isFinished || !manager) return bankedThisLevel;
    if (isInProcess) return bankedThisLevel + std::max(0.0f, manager->currentMoney);
    float shown = 0.0f;
    if (!targetMoneyText || !ParseNumber(targetMoneyText->Text(), shown)) shown = static_cast<float>(targetMoney);
    return bankedThisLevel + std::max(0.0f, std::min(shown, manager->currentMoney));
}

void GManager::OnCloned(const eng::CloneMap&) {
    slicedMoneyList.clear();
    slicedMoneyList.reserve(PileCapacity);
}

}  // namespace game
