// A software GL (Mesa's) compiles a variant of a program the first time it draws with a new
// blend, depth test, face culling or kind of texture, allocating as it does: the warm-up draws
// one tiny triangle in each state the renderer uses, before a frame, and clears it, so that
// play never waits for one. Private to engine/render; needs the renderer's GL context.
#pragma once

#include <cstdint>

namespace eng {

class GpuCache;
class MeshBatcher;
class QuadStream;
class RenderPrograms;

struct WarmUpParts {
    RenderPrograms& programs;
    GpuCache& cache;
    MeshBatcher& meshes;
    QuadStream& quads;
};

// Draws every state once into the bound framebuffer and clears it (colour and depth).
void WarmUpStates(const WarmUpParts& parts, uint64_t frame);

}  // namespace eng
