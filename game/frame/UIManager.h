// The interface manager of a level scene and the hub of the five game events. Each event is
// raised after the base class has done its screen work; handlers run in registration order.
#pragma once

#include "game/frame/GameStatus.h"
#include "game/frame/UIBaseManager.h"

namespace game {

class UIManager : public eng::Cloneable<UIManager, UIBaseManager> {
public:
    // App-wide, shared by every scene. A handler lasts as long as the object it was added with.
    static inline GameStatusEvent OnStart;           // the player tapped to start the level
    static inline GameStatusEvent OnSuccess;         // the level is won
    static inline GameStatusEvent OnFail;            // the level is lost
    static inline GameStatusEvent OnRetry;           // the player asked to play the level again
    static inline GameStatusEvent OnLoadNextLevel;   // the player asked for the next level

    void Start() override;
    void SuccesGame() override;
    void FailGame() override;
    void TapToStart() override;
    void TapToContinue() override;
    void TapToRetry() override;
};

}  // namespace game
