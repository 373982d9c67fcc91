// The shipped scenes. Index 0 opens the app; the level scenes follow.
#include "content/SceneList.h"

#include "content/demo/EngineDemoScene.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/LevelScene.h"

namespace content {

const std::vector<SceneEntry>& ShippedScenes() {
    static const std::vector<SceneEntry> scenes = {
        {"boot", BuildBootScene},
        {"level-1", BuildLevel1Scene},
        {"engine-demo", BuildEngineDemoScene},   // engine features on show; not a level
    };
    return scenes;
}

}  // namespace content
