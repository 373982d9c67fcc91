// Leaving the boot scene for the stored level.
#include "content/scenes/BootStep.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "game/frame/LevelManager.h"

namespace content {

// Finds the LevelManager once at start and lets it open the next scene; without one, the app stays
// here.
void BootStep::OnStart() {
    auto* manager = GetEngine().FindFirstObjectOfType<game::LevelManager>();
    if (!manager) {
        eng::Log::Line("BootStep on '%s': no LevelManager in the boot scene; staying in the boot scene",
                       Owner().Path().c_str());
        return;
    }
    // Index 0 counts as a choice; a negative value such as the default -1 reaches LoadLevelNow.
    if (openInstead >= 0) manager->LoadSceneInstead(openInstead);
    else manager->LoadLevelNow();
}

}  // namespace content
