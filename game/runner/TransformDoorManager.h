// A transform door: of its models it shows those that match its kind and hides the rest. There
// is no scene editor, so "a value changed" is whoever sets `type` calling OnValidate.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/runner/TransformType.h"

namespace game {

class TransformDoorManager : public eng::Cloneable<TransformDoorManager> {
public:
    TransformType type = TransformType::Clover;
    std::vector<eng::Ref<eng::SceneObject>> models;   // the door's looks, one per kind

    // Shows every model whose name contains the kind's name (exact, case-sensitive), hides the others.
    void OnValidate();
};

}  // namespace game
