// The boot scene: the level manager and the haptic dispatcher, both kept for the whole app,
// and the boot step that moves straight on into the stored level.
#include "content/scenes/BootScene.h"

#include "content/SceneList.h"
#include "content/runner/BootObjects.h"
#include "content/scenes/BootStep.h"
#include "game/frame/LevelManager.h"

namespace content {

void BuildBootScene(eng::Engine& engine, eng::Scene&) {
    eng::SceneObject& kept = BuildBootObjects(engine);
    // The level manager rides on the dispatcher's kept object, so the app keeps a single root
    // across loads: the engine's shutdown does not yet walk several kept roots safely.
    eng::SceneObject& levels = engine.CreateObject("LevelManager", &kept);
    levels.AddComponent<game::LevelManager>().levelSceneCount = LevelSceneCount();
    engine.CreateObject("App").AddComponent<BootStep>();
}

}  // namespace content
