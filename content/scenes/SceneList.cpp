// The shipped scenes. Index 0 opens the app; the level scenes follow; the demos come last so
// that the level cycle never reaches them (they open by name: --scene engine-demo).
#include "content/scenes/SceneList.h"

#include "content/demo/EngineDemoScene.h"
#include "content/demo/PlatformDemoScene.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/BootStep.h"
#include "content/scenes/LevelScene.h"

namespace content {

const std::vector<SceneEntry>& ShippedScenes() {
    static const std::vector<SceneEntry> scenes = [] {
        std::vector<SceneEntry> list = {{"boot", BuildBootScene, false}};
        // A level scene for each row of the economy, in its order.
        for (const LevelEconomy& level : LevelEconomies())
            list.push_back({level.scene, [&level](eng::Engine& e, eng::Scene&) { BuildLevelScene(e, level); }, true});
        list.push_back({"engine-demo", BuildEngineDemoScene, false, true});       // engine features on show
        list.push_back({"platform-demo", BuildPlatformDemoScene, false, true});   // the platform stack on show
        return list;
    }();
    return scenes;
}

int LevelSceneCount() {
    const auto& scenes = ShippedScenes();
    int count = 0;
    while (count + 1 < static_cast<int>(scenes.size()) && scenes[static_cast<std::size_t>(count + 1)].isLevel)
        ++count;
    return count;
}

void OpenFirstScene(eng::Engine& engine, int buildIndex) {
    const auto& scenes = ShippedScenes();
    const bool level = buildIndex > 0 && buildIndex < static_cast<int>(scenes.size()) &&
                       scenes[static_cast<std::size_t>(buildIndex)].isLevel;
    if (!level) {
        engine.LoadSceneNow(buildIndex);
        return;
    }
    engine.LoadSceneNow(0);
    if (auto* step = engine.FindFirstObjectOfType<BootStep>()) step->openInstead = buildIndex;
}

}  // namespace content
