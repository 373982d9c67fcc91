// The GPU copies of meshes and textures the renderer draws, made the first time one is drawn,
// made again when its version changes, and freed when no frame has drawn it for a while.
// Private to engine/render; needs the renderer's GL context.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/GlApi.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/MipChain.h"

namespace eng {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
};

class GpuCache {
public:
    static constexpr uint64_t EvictAfterFrames = 600;   // copies unused this long are freed

    // The white texture that stands for none.
    void Create();
    void Destroy();

    // The mesh's vertex array: its vertices, normals and uvs, and the per-instance model matrix
    // and colour (attributes 3 to 7) read from instanceBuffer at the pointers the draw sets.
    GpuMesh* MeshFor(const Mesh& mesh, uint64_t frame, GLuint instanceBuffer);
    // The image's texture, mipmapped; white for none (or an image not painted yet). Counts an
    // upload in uploads.
    GLuint TextureFor(const Image* image, uint64_t frame, int& uploads);
    // Every 120 frames, frees what was not drawn for EvictAfterFrames.
    void Evict(uint64_t frame);

private:
    struct GpuTexture {
        GLuint texture = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::vector<uint64_t> evictScratch_;
    MipChain mips_;
    GLuint white_ = 0;
};

}  // namespace eng
