// A software GL (Mesa's) compiles a variant of a program the first time it draws with a new
// blend, depth test, face culling or kind of texture, allocating as it does (without its disk
// cache, 10 to 20 ms each). The warm-up draws one tiny triangle in each state the renderer
// uses, a few each frame within a time budget, before the frame's own drawing clears them, so
// that the variants are compiled while a still screen shows and play never waits for one.
// Private to engine/render; needs the renderer's GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Material.h"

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

class StateWarmUp {
public:
    // Lists every state to draw once; the next Steps begin at the first.
    void Start(const WarmUpParts& parts);
    bool Pending() const { return next_ < steps_.size(); }
    // Draws states into the bound framebuffer until budgetMs have gone (at least one), then
    // clears it (colour and depth). True when every state has been drawn.
    bool Steps(const WarmUpParts& parts, uint64_t frame, double budgetMs);

private:
    enum class Kind : uint8_t { Quads, Instanced, Batched };
    struct Step {
        Kind kind;
        const void* program;   // a QuadProgram or a MeshProgram
        int image;             // into images_; -1: none (white)
        BlendMode blend;
        unsigned depthOrCull;  // quads: the depth function (0: no depth test); meshes: culling on
    };
    void Draw(const WarmUpParts& parts, const Step& step, uint64_t frame);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<std::shared_ptr<Image>> images_;   // the kinds of texture play samples
};

}  // namespace eng
