// The passes that put the scene's quads into the frame's stream: blob shadows under the mesh
// renderers that cast one, particles facing the camera, and trails as ribbons. Private to
// engine/render.
#pragma once

#include "engine/render/QuadStream.h"

namespace eng {

class Camera;
struct RenderSettings;

// Soft spots on the ground under each caster, darker the closer it is: one run of `spot`.
void StreamShadows(QuadStream& stream, const RenderSettings& settings, const Image* spot);
// Every live particle as a quad facing the camera; `spot` for an effect without a texture.
void StreamParticles(QuadStream& stream, const Camera& camera, const Image* spot);
// Every trail as a ribbon turned to the camera, its points aged at time `now`.
void StreamTrails(QuadStream& stream, const Camera& camera, double now);

}  // namespace eng
