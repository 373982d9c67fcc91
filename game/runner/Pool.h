// One kind of pooled object as the scene sets it up: the key callers ask by, the template and
// how many copies the pooler makes when the level starts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace game {

struct Pool {
    std::string tag;                               // the key callers ask for objects by
    eng::Ref<eng::SceneObject> templateObject;     // copied to fill the pool ("template" is a C++ keyword)
    int32_t size = 0;                              // copies made when the pooler starts
};

}  // namespace game
