// The boot scene: the level manager and the haptic dispatcher, both kept for the whole app,
// and the boot step that moves straight on into the stored level.
#include "content/scenes/BootScene.h"

#include "content/scenes/SceneList.h"
#include "content/scenes/BootObjects.h"
#include "content/scenes/BootStep.h"
#include "game/frame/LevelManager.h"

namespace content {

void BuildBootScene(eng::Engine& engine, eng::Scene&) {
    BuildBootObjects(engine);
    // Keeps itself across loads, as the dispatcher does.
    engine.CreateObject("LevelManager").AddComponent<game::LevelManager>().levelSceneCount = LevelSceneCount();
    engine.CreateObject("App").AddComponent<BootStep>();
}

}  // namespace content
