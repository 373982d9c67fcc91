// Loading the first level from the boot scene.
#include "content/scenes/BootStep.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace content {

void BootStep::OnStart() {
    eng::Engine& engine = GetEngine();
    if (firstLevelIndex >= engine.SceneCount()) {
        eng::Log::Line("BootStep: no scene at build index %d; staying in the boot scene", firstLevelIndex);
        return;
    }
    engine.LoadScene(firstLevelIndex);
}

}  // namespace content
