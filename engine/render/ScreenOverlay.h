// What is drawn over the 3D scene in screen space: one draw list a frame from the engine's
// overlay source (the interface is one). The renderer owns the list's shape and asks the
// source in its Render turn; the source registers itself, so the renderer never names it.
#pragma once

#include "engine/render/UiDrawList.h"

namespace eng {

class Engine;

class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    // This frame's quads, built now when not yet built this frame.
    virtual const UiDrawList& DrawList() = 0;

    // The overlay source of engine, or nullptr.
    static ScreenOverlay* Of(const Engine& engine);
    // Makes overlay the source of engine (nullptr: none); a second source replaces the first.
    static void Set(const Engine& engine, ScreenOverlay* overlay);
};

}  // namespace eng
