// What is drawn over the 3D scene in screen space: one draw list a frame from the engine's
// overlay source (the interface is one). The renderer owns the list's shape and asks the
// source in its Render turn; the source is one of the engine's subsystems, found with
// engine.Find<ScreenOverlay>(), so the renderer never names it.
#pragma once

#include "engine/render/UiDrawList.h"

namespace eng {

class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    // This frame's quads, built now when not yet built this frame.
    virtual const UiDrawList& DrawList() = 0;
};

}  // namespace eng
