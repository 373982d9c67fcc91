// CurrentGameState: the first pointer release starts play; the events end it.
#include "game/frame/CurrentGameState.h"

#include "engine/frame/Engine.h"
#include "game/frame/UIManager.h"

namespace game {

void CurrentGameState::OnCreate() {
    UIManager::OnFail.Add(this, [this] { Fail(); });
    UIManager::OnSuccess.Add(this, [this] { Succes(); });
}

void CurrentGameState::OnFrame(float) {
    if (state == GameState::Stop && GetEngine().Input().pointerUp) state = GameState::Play;
}

}  // namespace game
