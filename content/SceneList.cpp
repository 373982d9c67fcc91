// The shipped scenes. Index 0 opens the app; the level scenes follow.
#include "content/SceneList.h"

#include "content/scenes/BootScene.h"

namespace content {

const std::vector<SceneEntry>& ShippedScenes() {
    static const std::vector<SceneEntry> scenes = {
        {"boot", BuildBootScene},
    };
    return scenes;
}

}  // namespace content
