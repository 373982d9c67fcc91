// The runner's upgrade shop in a level scene: the row of buttons "Upgrade1" .. "Upgrade4" in
// the thumb zone and the UpgradeSystemManager with level 1's prices.
#pragma once

#include "engine/frame/Engine.h"

namespace game {
class UpgradeSystemManager;
}

namespace content {

// Fills the scene's "Canvas/UpgradeButtons" (made by the run controller's builder, so call it
// after BuildRunController) and puts the shop on it. Each button carries a screen box so the
// blade leaves a finger on it alone. buttonCount (1 to 4) buttons are shown, centred in the
// row. A scene without that object is a set-up error.
game::UpgradeSystemManager& BuildUpgradeShop(eng::Engine& engine, int buttonCount = 3);

}  // namespace content
