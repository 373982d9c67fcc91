// The host that runs the game.
#include "engine/scene/SceneHost.h"

#include "engine/core/Assert.h"

namespace eng {

SceneHost* SceneHost::current_ = nullptr;

SceneHost& SceneHost::Current() {
    PF_ASSERT(current_ != nullptr, "no engine runs: create an Engine before any scene object is used");
    return *current_;
}

}  // namespace eng
