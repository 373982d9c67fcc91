// Records where the level is (Stop, Play, Succes, Fail) from the first release of the pointer
// and from the success and fail events.
#pragma once

#include "engine/scene/Component.h"
#include "game/frame/GameState.h"

namespace game {

class CurrentGameState : public eng::Cloneable<CurrentGameState> {
public:
    GameState state = GameState::Stop;

    void StartGame() { state = GameState::Play; }
    void Succes() { state = GameState::Succes; }
    void Fail() { state = GameState::Fail; }

protected:
    void OnCreate() override;
    void OnFrame(float dt) override;
};

}  // namespace game
