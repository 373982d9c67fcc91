// The one component that outlives every scene: it turns the stored "Level" into the level
// scene to load (the level scenes are reused in a cycle) and loads it for the next-level and
// retry events. It lives in the scene at build index 0 and keeps itself across loads.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/routines/Routine.h"

namespace game {

class LevelManager : public eng::Cloneable<LevelManager> {
public:
    // The old scene keeps running this long after a next-level or retry tap before it is replaced.
    static constexpr float LoadDelaySeconds = 0.1f;

    int32_t level = 0;            // build index of the scene that the next load brings up
    // Scene data: build indexes 1 to levelSceneCount are the level scenes; scenes after them
    // (the engine demo) open by name only. 0: every scene after the first is a level.
    int32_t levelSceneCount = 0;

    // Registered for the next-level event: one level further, then LoadLevel.
    void LoadNextLevel();
    // Registered for the retry event: LoadLevel with the stored level unchanged.
    void LoadSameLevel();
    // Chooses `level` from the stored "Level" (a stored value below 2 is rewritten as 1), waits
    // LoadDelaySeconds and replaces the current scene with it.
    eng::Routine LoadLevel();
    // The same choice and load without the wait: how the first scene moves into the stored level.
    void LoadLevelNow();
    // Opens the scene at buildIndex (a level scene chosen by flag or page address) instead of
    // the stored level's; the stored level is read as LoadLevelNow reads it, so the level's
    // buttons lead on from there.
    void LoadSceneInstead(int32_t buildIndex);

    // The build index of the level scene that plays stored level storedLevel when levelScenes
    // level scenes follow the first scene: levels 1 to K use scenes 1 to K, level K + 1 scene 1
    // again, and so on; levels below 1 play scene 1. levelScenes must be at least 1.
    static int32_t SceneOfLevel(int32_t storedLevel, int32_t levelScenes);

protected:
    void OnCreate() override;

private:
    // Sets `level` (and rewrites a stored level below 2 as 1); false, with a log line, when the
    // build has no level scene to name.
    bool ChooseLevel();
    int32_t LevelScenes() const;
};

}  // namespace game
