// The boot scene: for now only the app's root object; the level manager and the haptic
// dispatcher move in with the game's frame components.
#include "content/scenes/BootScene.h"

#include "content/runner/BootObjects.h"

namespace content {

void BuildBootScene(eng::Engine& engine, eng::Scene&) {
    engine.CreateObject("App");
    BuildBootObjects(engine);
}

}  // namespace content
