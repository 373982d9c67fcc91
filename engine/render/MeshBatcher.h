// The mesh renderers of a frame, sorted and split into draw calls. A small mesh is placed in
// the world on the CPU, its texture a layer of an array texture of its size, so that
// neighbours in the drawing order that differ only in mesh and texture (the notes of nine
// faces, back to front) share one draw call; a big mesh, or one with a big texture, is drawn
// instanced with the neighbours that share its mesh and texture. Either way the order of the
// triangles is the sorted order, so batching never changes what is on top. Mesh renderers
// wholly outside the camera's view are left out. Private to engine/render; needs the
// renderer's GL context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureLayers.h"

namespace eng {

class Camera;
class GpuCache;
class RenderPrograms;
struct RenderStats;

struct InstanceData {
    float model[16];
    float color[4];
};
static_assert(sizeof(InstanceData) == 80);

// One mesh renderer to draw this frame.
struct DrawItem {
    const Mesh* mesh;
    const Image* texture;
    const Material* material;   // for the batch's uniforms (lit, emission); any member of the batch
    uint64_t key;               // equal keys draw in one instanced call
    float depth;                // distance along the camera's forward (blended items sort on it)
    float occluder;             // opaque and big on screen: the depth of its farthest corner; -2 otherwise
    bool culled;                // wholly outside the view
    int layer;                  // batched: its texture's handle in TextureLayers; -1: instanced
    InstanceData instance;
};

class MeshBatcher {
public:
    // The instance buffer (the batch buffers come with the batch programs).
    void Create();
    void Destroy();

    // The frame's mesh renderers seen by the camera: opaque ones (small first, then the big
    // ones nearest first) and blended ones back to front. Counts those left out in culled.
    void Collect(const Camera& camera, const Mat4& viewProj, int& culled);
    std::vector<DrawItem>& Opaque() { return opaque_; }
    std::vector<DrawItem>& Blended() { return blended_; }
    // Draws items in as few calls as their order allows; a blended pass writes no depth.
    void Draw(std::vector<DrawItem>& items, const Mat4& viewProj, bool blendedPass, RenderPrograms& programs, GpuCache& cache,
              uint64_t frame, RenderStats& stats);
    // Gives up the array textures' layers unused for unusedFrames.
    void Evict(uint64_t frame, uint64_t unusedFrames) { layers_.Evict(frame, unusedFrames); }

    // For the warm-up: the buffers, and one item's triangles in the batch buffers.
    bool MakeBatchBuffers(RenderPrograms& programs);
    GLuint InstanceBuffer() const { return instanceVbo_; }
    // Room for at least `bytes` of instances in the instance buffer.
    void ReserveInstances(std::size_t bytes);
    GLuint BatchArray() const { return batchVao_; }
    void BatchOne(const DrawItem& item);
    GLsizei BatchedIndexCount() const { return static_cast<GLsizei>(batchIndices_.size()); }
    void ClearBatch();
    TextureLayers& Layers() { return layers_; }
    // Points attributes 3..7 of the bound vertex array at the instances from `first` on.
    static void PointInstances(std::size_t first);

private:
    struct BatchVertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
        float r, g, b, a;
        float layer;
    };
    static_assert(sizeof(BatchVertex) == 52);
    // A run of draw items that goes out in one draw call: instanced (first instance and count)
    // or batched (first index and count into the batch buffers).
    struct Segment {
        bool batched;
        uint32_t first, count;
        std::size_t item;           // the first item: its mesh and material set the call's state
        uint32_t arrayTexture;      // batched: the array texture its vertices sample
        bool plain;                 // no item of it has a texture: the plain program draws it
    };
    bool Batchable(const DrawItem& d) const;
    void AppendBatched(const DrawItem& d, float layer);
    void BuildSegments(std::vector<DrawItem>& items, RenderPrograms& programs, uint64_t frame, RenderStats& stats);
    void UploadBatch();

    std::vector<DrawItem> opaque_, blended_;
    std::vector<InstanceData> instances_;
    std::vector<BatchVertex> batchVertices_;
    std::vector<uint32_t> batchIndices_;
    std::vector<Segment> segments_;
    TextureLayers layers_;
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint batchVao_ = 0, batchVbo_ = 0, batchIbo_ = 0;
};

}  // namespace eng
