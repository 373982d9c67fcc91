// The boot scene's kept objects.
#include "content/scenes/BootObjects.h"

#include "game/guidance/HapticManager.h"

namespace content {

eng::SceneObject& BuildBootObjects(eng::Engine& engine) {
    eng::SceneObject& dispatcher = engine.CreateObject("HapticManager");
    dispatcher.AddComponent<game::HapticManager>();
    // Kept here already, while the scene is built, so that the dispatcher's own keep when it
    // wakes changes nothing and every other root of the scene still wakes.
    engine.KeepAcrossLoads(dispatcher);
    return dispatcher;
}

}  // namespace content
