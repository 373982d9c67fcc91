// The level's screens: finds the start button, the success and fail screens, the level label
// and the loading screen under its own object, wires the three buttons and shows or hides the
// screens. UIManager derives from it and raises the game events after this screen work.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/GameStatus.h"
#include "game/frame/Singleton.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

class MoneySpawner;

class UIBaseManager : public Singleton<UIBaseManager> {
public:
    using GameStatus = game::GameStatus;

    eng::Ref<MoneySpawner> moneySpawner;             // found by type at start; the start tap sets its isGameStart
    eng::Ref<eng::Button> tapToStartBtn;             // on the child "FullscreenButton"
    eng::Ref<eng::Button> tapToRetryBtn;             // first button inside "FullscreenFail"
    eng::Ref<eng::Button> tapToContinue;             // first button inside "FullscreenSuccess"
    eng::Ref<eng::SceneObject> successPanel;         // the child "FullscreenSuccess"
    eng::Ref<eng::SceneObject> failPanel;            // the child "FullscreenFail"
    eng::Ref<eng::Label> levelText;                  // first label inside "LevelBar"
    eng::Ref<eng::SceneObject> idleToRunnerLoadingScreen;   // the child "IdleToRunnerLoading"
    bool isCpiVideo = false;                         // scene data: the interface starts invisible

    // The start step: finds everything, wires the buttons and shows the start button.
    virtual void Start();
    virtual void TapToContinue();
    virtual void TapToRetry();
    virtual void TapToStart();
    // Shows the success screen with the Success haptic, once; later calls change nothing here.
    virtual void SuccesGame();
    // Shows the fail screen with the Failure haptic, once; later calls change nothing here.
    virtual void FailGame();

    void InitObjects();
    void AddListeners();
    // Makes every direct child with a canvas group transparent (it keeps taking taps).
    void CPIVideo();

protected:
    void OnStart() final { Start(); }

private:
    eng::SceneObject& RequireChild(const char* name) const;
};

}  // namespace game
