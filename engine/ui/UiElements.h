// The interface as a list of what is on screen: every element drawn or taking touches, its
// kind, its text, its screen box and its place in the draw order. Layout checks (everything
// inside the safe area, no two touch targets over each other) and contrast checks read it.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/PixelRect.h"

namespace eng {

class UiSystem;

enum class UiElementKind : uint8_t { Button, Label, Image };

struct UiElement {
    std::string path;          // the object's path in the scene ("Root/Child/...")
    UiElementKind kind = UiElementKind::Image;
    std::string text;          // a label's text; a button's first label's; else empty
    PixelRect rect;            // screen pixels, origin bottom left
    bool touch = false;        // a touch there is the interface's (a raycast target no group lets through)
    int order = 0;             // draw order: higher draws later, over lower
};

// Every element of the enabled root canvases that is drawn (not faded out) or takes touches,
// in draw order. Walks the tree as the draw list does; allocates, so it is for tools and tests.
std::vector<UiElement> ListUiElements(const UiSystem& ui);

const char* KindName(UiElementKind kind);

}  // namespace eng
