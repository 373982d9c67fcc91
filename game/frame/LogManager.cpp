// LogManager: one analytics call per level event.
#include "game/frame/LogManager.h"

#include "engine/frame/Engine.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/UIManager.h"

namespace game {

void LogManager::OnCreate() {
    // A level's events (its start, its end, a main menu) are recorded without allocating.
    GetEngine().Analytics().MakeRoom(EventsPerLevel);
    UIManager::OnStart.Add(this, [this] { LevelStarted(); });
    UIManager::OnSuccess.Add(this, [this] { Success(); });
    UIManager::OnFail.Add(this, [this] { Fail(); });
}

void LogManager::LevelStarted() {
    eng::Engine& engine = GetEngine();
    engine.Analytics().LevelStarted(engine.Store().GetInt(SettingsKeys::Level));
}

void LogManager::Success() { GetEngine().Analytics().LevelCompleted(); }

void LogManager::Fail() { GetEngine().Analytics().LevelFailed(); }

}  // namespace game
