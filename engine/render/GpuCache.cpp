/*
 * Keeps one GPU copy per mesh and per image, keyed by the CPU object's id. A lookup stamps the
 * entry with the current frame, compares its version with the source's and uploads only when they
 * differ or no GL object exists yet. Evict reads those stamps to free entries that have gone
 * unused. Create must run before textures are asked for, since the white texture is the fallback,
 * and Destroy needs the same GL context still current.
 */
#include "engine/render/GpuCache.h"

#include <cstddef>

namespace eng {

void GpuCache::Create() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Full 255 in each channel samples as 1.0, so a colour multiplied by this texture comes out
    // unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Leaves the maps empty and white_ at 0, so a second call deletes nothing.
void GpuCache::Destroy() {
    for (auto& [id, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [id, g] : textures_) glDeleteTextures(1, &g.texture);
    meshes_.clear();
    textures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

// The returned pointer stays good while other meshes are added, because unordered_map never moves
// its elements; it ends when Evict or Destroy erases the entry.
GpuMesh* GpuCache::MeshFor(const Mesh& mesh, uint64_t frame, GLuint instanceBuffer) {
    GpuMesh& g = meshes_[mesh.Id()];
    g.lastUsed = frame;
    // The vao test matters for new entries: their version is 0, and so is that of a mesh never
    // marked changed, so versions alone would match with nothing uploaded.
    if (g.vao && g.version == mesh.version) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Attributes 3 to 7 advance once per instance. Only their enabling and divisor are set
        // here; MeshBatcher::PointInstances sets their pointers before each instanced draw.
        for (int i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribDivisor(3 + i, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    // The vertex array must be bound before the index buffer, because the element buffer binding
    // is stored in whichever vertex array is bound.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.version = mesh.version;
    return &g;
}

GLuint GpuCache::TextureFor(const Image* image, uint64_t frame, int& uploads) {
    // Painting comes first because it fills pixels and raises version; the size and version tests
    // below must see the result.
    if (image) image->Painted();
    if (!image || image->IsEmpty() || image->pixels.size() < static_cast<std::size_t>(image->width) * image->height * 4)
        return white_;
    // Images that fell back to white never reach this point, so they take no entry and are tried
    // again at the next call.
    GpuTexture& g = textures_[image->Id()];
    g.lastUsed = frame;
    if (g.texture && g.version == image->version) return g.texture;
    if (!g.texture) {
        glGenTextures(1, &g.texture);
        glBindTexture(GL_TEXTURE_2D, g.texture);
        SampleMipmappedAndClamped(GL_TEXTURE_2D);
    }
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    mips_.Build(*image);
    for (int level = 0; level < mips_.Levels(); ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, mips_.Width(level), mips_.Height(level), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     mips_.Pixels(level));
    g.version = image->version;
    ++uploads;
    return g.texture;
}

void GpuCache::Evict(uint64_t frame) {
    // Ages are checked only on multiples of 120, so a copy outlives the limit a little: one last
    // used at frame 100 is 500 old at frame 600 and goes at 720. Frame numbers must not run
    // backwards, or the unsigned difference wraps to a huge age.
    if (frame % 120 != 0) return;
    evictScratch_.clear();
    for (auto& [id, g] : meshes_)
        if (frame - g.lastUsed > EvictAfterFrames) evictScratch_.push_back(id);
    // Ids are gathered first and erased here, since erasing inside the range-for would invalidate
    // its iterator.
    for (uint64_t id : evictScratch_) {
        GpuMesh& g = meshes_[id];
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        meshes_.erase(id);
    }
    evictScratch_.clear();
    for (auto& [id, g] : textures_)
        if (frame - g.lastUsed > EvictAfterFrames) evictScratch_.push_back(id);
    for (uint64_t id : evictScratch_) {
        glDeleteTextures(1, &textures_[id].texture);
        textures_.erase(id);
    }
}

}  // namespace eng
