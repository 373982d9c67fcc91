// A canvas group: fades and switches off a whole subtree of the interface at once. Its alpha
// multiplies into every colour drawn below it (nested groups multiply); a group that is not
// interactable disables the buttons below it; one that does not block raycasts lets touches
// pass through its subtree to whatever lies behind.
#pragma once

#include "engine/scene/Component.h"

namespace eng {

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1.0f;            // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace eng
