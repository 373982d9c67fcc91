// The idle world's interface: the floating joystick over the whole screen (under every
// button, so a touch no button takes steers), shown with the idle world, its ring and knob
// drawn over the world's signs; and the placing of ui's "DRAG TO MOVE" hint clear of the zones.
#pragma once

#include "engine/frame/Engine.h"

namespace content {

struct RunnerInterface;

// "IdleInterface", hidden until the move into the idle world shows it.
eng::SceneObject& BuildIdleInterface(eng::Engine& engine, RunnerInterface& ui);

}  // namespace content
