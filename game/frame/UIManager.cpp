// UIManager: raises each game event after the base's screen work.
#include "game/frame/UIManager.h"

namespace game {

void UIManager::Start() { UIBaseManager::Start(); }

void UIManager::SuccesGame() {
    UIBaseManager::SuccesGame();
    OnSuccess.Invoke();
}

void UIManager::FailGame() {
    UIBaseManager::FailGame();
    OnFail.Invoke();
}

void UIManager::TapToStart() {
    UIBaseManager::TapToStart();
    OnStart.Invoke();
}

void UIManager::TapToContinue() {
    UIBaseManager::TapToContinue();
    OnLoadNextLevel.Invoke();
}

void UIManager::TapToRetry() {
    UIBaseManager::TapToRetry();
    OnRetry.Invoke();
}

}  // namespace game
