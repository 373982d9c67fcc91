// The boot scene: the app's root object and the haptic dispatcher; until the level flow
// comes, a boot step opens level 1 at once.
#include "content/scenes/BootScene.h"

#include "content/runner/BootObjects.h"
#include "content/scenes/BootStep.h"

namespace content {

void BuildBootScene(eng::Engine& engine, eng::Scene&) {
    engine.CreateObject("App").AddComponent<BootStep>();
    BuildBootObjects(engine);
}

}  // namespace content
