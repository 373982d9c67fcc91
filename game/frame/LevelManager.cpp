// LevelManager: the cycle over the level scenes and the delayed load.
#include "game/frame/LevelManager.h"

#include <algorithm>
#include <limits>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/UIManager.h"

namespace game {
namespace {

// The manager that owns the app's level flow; empty until the first one is created.
eng::Ref<LevelManager> liveManager;

}  // namespace

int32_t LevelManager::SceneOfLevel(int32_t storedLevel, int32_t levelScenes) {
    if (storedLevel > levelScenes) {
        const int32_t scene = storedLevel % levelScenes;
        return scene == 0 ? levelScenes : scene;
    }
    return storedLevel < 2 ? 1 : storedLevel;
}

void LevelManager::OnCreate() {
    // A second copy of the first scene (loaded again by hand) must not register a second
    // pair of handlers: each tap would then move the level on twice and load twice.
    if (LevelManager* other = liveManager.Get(); other && other != this) {
        eng::Log::Line("LevelManager on '%s': the app already has a level manager on '%s'; this one stays idle",
                       Owner().Path().c_str(), other->Owner().Path().c_str());
        return;
    }
    liveManager = this;
    eng::Engine& engine = GetEngine();
    engine.KeepAcrossLoads(Owner());
    UIManager::OnLoadNextLevel.Add(this, [this] { LoadNextLevel(); });
    UIManager::OnRetry.Add(this, [this] { LoadSameLevel(); });
    engine.Analytics().MainMenuLoaded();
}

void LevelManager::LoadNextLevel() {
    eng::SettingsStore& store = GetEngine().Store();
    const int32_t stored = store.GetInt(SettingsKeys::Level);
    // The level grows without limit; at the largest int it stays put rather than wrap negative.
    store.SetInt(SettingsKeys::Level, stored < std::numeric_limits<int32_t>::max() ? stored + 1 : stored);
    StartRoutine(LoadLevel());
}

void LevelManager::LoadSameLevel() { StartRoutine(LoadLevel()); }

eng::Routine LevelManager::LoadLevel() {
    if (!ChooseLevel()) co_return;
    co_await eng::WaitSeconds(LoadDelaySeconds);
    GetEngine().LoadScene(level);
}

void LevelManager::LoadLevelNow() {
    if (ChooseLevel()) GetEngine().LoadScene(level);
}

void LevelManager::LoadSceneInstead(int32_t buildIndex) {
    if (ChooseLevel()) GetEngine().LoadScene(buildIndex);
}

int32_t LevelManager::LevelScenes() const {
    const int32_t afterFirst = GetEngine().SceneCount() - 1;
    return levelSceneCount > 0 ? std::min(levelSceneCount, afterFirst) : afterFirst;
}

bool LevelManager::ChooseLevel() {
    const int32_t scenes = LevelScenes();
    if (scenes < 1) {
        eng::Log::Line("LevelManager on '%s': the build has no level scene after the first scene; nothing loaded",
                       Owner().Path().c_str());
        return false;
    }
    eng::SettingsStore& store = GetEngine().Store();
    const int32_t stored = store.GetInt(SettingsKeys::Level);
    level = SceneOfLevel(stored, scenes);
    if (stored < 2) store.SetInt(SettingsKeys::Level, 1);
    return true;
}

}  // namespace game
