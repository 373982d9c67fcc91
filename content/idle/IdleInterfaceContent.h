// The idle world's interface: the floating joystick over the whole screen (under every
// button, so a touch no button takes steers), shown with the idle world. The bank's counter
// carries its own "BANK" caption (the runner interface), so ui is not needed.
#pragma once

#include "engine/frame/Engine.h"

namespace content {

struct RunnerInterface;

// "IdleInterface", hidden until the move into the idle world shows it.
eng::SceneObject& BuildIdleInterface(eng::Engine& engine, RunnerInterface& ui);

}  // namespace content
