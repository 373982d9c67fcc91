// On an area's "NewArea" object: when the area opens (the object is shown) the doorway's
// blocker sinks into the floor and stops blocking, and what the area holds pops up.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace content {

class AreaReveal : public eng::Cloneable<AreaReveal> {
public:
    eng::Ref<eng::SceneObject> blocker;   // the wall across the doorway
    float sinkDepth = 3.0f;               // world units the blocker goes down
    float seconds = 0.45f;

protected:
    void OnEnable() override;
};

}  // namespace content
