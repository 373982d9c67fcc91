// The pass that puts the interface's draw list (the screen overlay's) into the frame's stream,
// on top of everything. Private to engine/render.
#pragma once

#include <cstdint>

#include "engine/render/QuadStream.h"

namespace eng {

class ScreenOverlay;

// The interface's first quad that can show: just past the last one that hides the whole
// screen (a plain colour at full alpha over all of it: a loading screen), 0 when none does.
// Everything under such a quad, the 3D scene included, is not drawn: it would be painted over.
uint32_t FirstShownInterfaceQuad(ScreenOverlay* overlay, bool& covered);
// The interface's quads from firstShown on, in screen space (screenProj: the overlay's screen,
// or width x height pixels without one). Counts them in uiQuads.
void StreamInterface(QuadStream& stream, ScreenOverlay* overlay, uint32_t firstShown, int width, int height, Mat4& screenProj,
                     int& uiQuads);

}  // namespace eng
