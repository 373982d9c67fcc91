// The handler type of the five game events: an operation with no arguments and no result,
// bound to the object that registered it (its handlers go when that object is destroyed).
#pragma once

#include "engine/core/Event.h"

namespace game {

using GameStatus = eng::Event<>::Handler;
using GameStatusEvent = eng::Event<>;

}  // namespace game
