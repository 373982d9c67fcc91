// The quads placed on the CPU each frame (the background gradient, blob shadows, particles,
// trails and the interface) in one streamed vertex buffer, uploaded once per frame, as runs
// that share a texture, blending and space. The runs a pass adds can be regrouped by texture
// where no overlap forbids it, so the picture is the same as one call per run would give.
// Scratch arrays keep their capacity, so a steady scene allocates nothing per frame.
// Private to engine/render; needs the renderer's GL context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/GlApi.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/OverlapBatcher.h"

namespace eng {

class GpuCache;
class RenderPrograms;
struct RenderStats;

struct SpriteVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
    uint8_t outR = 0, outG = 0, outB = 0, outA = 0;   // a glyph's outline colour (see UiVertex)
    float outlineWidth = 0.0f, edgeScale = 0.0f;      // 0 edge scale: not a glyph
};
static_assert(sizeof(SpriteVertex) == 36);

// Where a run's positions are: clip space already, the world, or the interface's screen.
enum class StreamSpace : uint8_t { Clip, World, Screen };

// A run of streamed quads that share texture, blending and space.
struct StreamRun {
    const Image* texture;
    BlendMode blend;
    StreamSpace space;
    bool depthTest;
    uint32_t firstQuad, quadCount;
    bool glyphs = false;        // some quad of it is a glyph: drawn by the program that outlines them
};

class QuadStream {
public:
    static constexpr int MaxQuads = 32768;   // particles + trail segments + shadows + interface quads

    // The vertex array, the streamed buffer and the quads' index buffer.
    void Create();
    void Destroy();

    // A new frame: no quads, no runs.
    void Clear();
    // Closes the runs so far (they are drawn at another point of the frame) and says how many.
    std::size_t Close();
    std::size_t RunCount() const { return runs_.size(); }
    // Drops the last run when it got no quad.
    void DropEmptyLast();

    // The run the next quads go into: the last one when it has the same look.
    void BeginRun(const Image* texture, BlendMode blend, StreamSpace space, bool depthTest);
    // False when the stream is full (the quad is left out).
    bool Quad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c, const SpriteVertex& d);
    static SpriteVertex V(Vec3 p, Vec2 uv, Color c);

    // Gathers the runs from `from` to the end into as few as their overlaps allow, each quad's
    // corners put on screen by toScreen (null: they are screen positions already).
    void Regroup(std::size_t from, const Mat4* toScreen);
    // The frame's quads into the GPU buffer.
    void Upload();
    // Draws runs from..to: World runs through viewProj, Screen ones through screenProj.
    void Draw(std::size_t from, std::size_t to, const Mat4& viewProj, const Mat4& screenProj, const RenderPrograms& programs,
              GpuCache& cache, uint64_t frame, RenderStats& stats);

    GLuint VertexArray() const { return vao_; }
    GLuint Buffer() const { return vbo_; }

private:
    OverlapBatcher::Box ScreenBox(uint32_t q, const Mat4* toScreen) const;

    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<SpriteVertex> stream_;
    std::vector<StreamRun> runs_;
    std::size_t barrier_ = 0;   // runs before this index are closed
    OverlapBatcher regroup_;
    std::vector<StreamRun> regroupKeys_;   // the looks of the runs being regrouped, by the batcher's key
    std::vector<SpriteVertex> regroupScratch_;
};

}  // namespace eng
