// The idle world's interface: the floating joystick over the whole screen (under every
// button, so a touch no button takes steers), shown with the idle world; and the bank
// counter's "BANK" caption, so a player tells it from the run's money.
#pragma once

#include "engine/core/Engine.h"

namespace content {

struct RunnerInterface;

// "IdleInterface", hidden until the move into the idle world shows it.
eng::SceneObject& BuildIdleInterface(eng::Engine& engine, RunnerInterface& ui);

}  // namespace content
