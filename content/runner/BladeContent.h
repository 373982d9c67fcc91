// The player's blade in a level scene: the capsule trigger tagged "Blade" with its kinematic
// body, the blade and knife trails, the knife model "Knife2", the combo display and the blur
// flash; the automatic blade and the hands on the banknote templates.
#pragma once

#include "content/level/RunnerInterface.h"
#include "content/runner/RunnerLevel.h"

namespace game {
class Blade;
}

namespace content {

game::Blade& BuildBlade(eng::Engine& engine, RunnerLevel& runner, RunnerInterface& ui);

// The player's blade alone, under parent (the scene's roots when null): the trigger and its
// body, the knife, both trails and the blur, with the combo display under comboParent.
game::Blade& BuildPlayerBlade(eng::Engine& engine, eng::SceneObject* parent, eng::SceneObject* comboParent);

}  // namespace content
