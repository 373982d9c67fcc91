#include "engine/render/StateWarmUp.h"

#include <cstring>
#include <memory>

#include "engine/render/DrawState.h"
#include "engine/render/GpuCache.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/QuadStream.h"
#include "engine/render/RenderPrograms.h"
#include "engine/render/Shapes.h"

namespace eng {

void WarmUpStates(const WarmUpParts& parts, uint64_t frame) {
    RenderPrograms& programs = parts.programs;
    int uploads = 0;   // not the frame's
    auto image = [](int w, int h) { return std::make_shared<Image>(w, h, Rgba8{255, 255, 255, 255}); };
    // One-level white, mipmapped power-of-two and not, and the array textures' kinds.
    const std::shared_ptr<Image> kinds[] = {nullptr, image(4, 4), image(6, 10), image(64, 32), image(58, 58)};
    const BlendMode blends[] = {BlendMode::Opaque, BlendMode::Transparent, BlendMode::Additive};
    const Mat4 identity(1.0f);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);

    // Streamed quads.
    const Color white = Color::White();
    const SpriteVertex quad[4] = {QuadStream::V({-1.0f, -1.0f, 0.5f}, {0, 0}, white), QuadStream::V({-0.999f, -1.0f, 0.5f}, {1, 0}, white),
                                  QuadStream::V({-0.999f, -0.999f, 0.5f}, {1, 1}, white),
                                  QuadStream::V({-1.0f, -0.999f, 0.5f}, {0, 1}, white)};
    glBindBuffer(GL_ARRAY_BUFFER, parts.quads.Buffer());
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    for (const QuadProgram* p : {&programs.plain, &programs.images, &programs.glyphs}) {
        glUseProgram(p->id);
        if (p->texture >= 0) glUniform1i(p->texture, 0);
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &identity[0][0]);
    }
    glBindVertexArray(parts.quads.VertexArray());
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Only the looks the stream's passes make: the interface's runs blend over everything with no
    // depth test (glyphs and pictures textured, fills plain), the scene's (particles, trails,
    // shadows) take the depth test in any blending (pictures textured, the rest plain), and the
    // gradient is plain, opaque, on the far plane (LEQUAL).
    auto draw = [&](const QuadProgram& program, const Image* kind, BlendMode blend, GLenum depth) {
        glUseProgram(program.id);
        if (depth == GL_NONE) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(depth);
        }
        SetBlend(blend);
        glBindTexture(GL_TEXTURE_2D, parts.cache.TextureFor(kind, frame, uploads));
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    };
    draw(programs.plain, nullptr, BlendMode::Transparent, GL_NONE);
    draw(programs.plain, nullptr, BlendMode::Opaque, GL_LEQUAL);
    for (BlendMode blend : blends) draw(programs.plain, nullptr, blend, GL_LESS);
    for (const auto& kind : kinds) {
        if (!kind) continue;
        draw(programs.glyphs, kind.get(), BlendMode::Transparent, GL_NONE);
        draw(programs.images, kind.get(), BlendMode::Transparent, GL_NONE);
        for (BlendMode blend : blends) draw(programs.images, kind.get(), blend, GL_LESS);
    }
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);

    // Meshes, instanced and batched: every blend, culled and double-sided.
    static const MeshPtr mesh = Shapes::Quad(Vec2(0.001f));
    const Mat4 model = glm::translate(Mat4(1.0f), Vec3(-0.999f, -0.999f, 0.5f));
    InstanceData instance{};
    std::memcpy(instance.model, &model[0][0], sizeof instance.model);
    instance.color[0] = instance.color[1] = instance.color[2] = instance.color[3] = 1.0f;
    MeshBatcher& meshes = parts.meshes;
    meshes.ReserveInstances(512 * sizeof(InstanceData));
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof instance, &instance);
    GpuMesh* g = parts.cache.MeshFor(*mesh, frame, meshes.InstanceBuffer());
    const bool batched = meshes.MakeBatchBuffers(programs);
    DrawItem item{};
    item.mesh = mesh.get();
    item.instance = instance;
    meshes.BatchOne(item);
    for (const auto& kind : kinds)
        for (int plain = 0; plain < (kind ? 1 : 2); ++plain)
            for (BlendMode blend : blends)
                for (int cull = 0; cull < 2; ++cull) {
                    if (cull)
                        glEnable(GL_CULL_FACE);
                    else
                        glDisable(GL_CULL_FACE);
                    glDepthMask(blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
                    SetBlend(blend);
                    const MeshProgram& instanced = plain ? programs.meshPlain : programs.mesh;
                    glUseProgram(instanced.id);
                    glUniformMatrix4fv(instanced.viewProj, 1, GL_FALSE, &identity[0][0]);
                    glUniform1i(instanced.texture, 0);
                    glBindTexture(GL_TEXTURE_2D, parts.cache.TextureFor(kind.get(), frame, uploads));
                    glBindVertexArray(g->vao);
                    glBindBuffer(GL_ARRAY_BUFFER, meshes.InstanceBuffer());
                    MeshBatcher::PointInstances(0);
                    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, 1);
                    if (!batched || !TextureLayers::Fits(kind.get())) continue;
                    const int handle = meshes.Layers().Reserve(kind.get(), frame);
                    if (handle < 0) continue;
                    bool uploaded = false;
                    const TextureLayers::Place place = meshes.Layers().Upload(handle, kind.get(), uploaded);
                    const MeshProgram& batch = plain ? programs.batchPlain : programs.batch;
                    glUseProgram(batch.id);
                    glUniformMatrix4fv(batch.viewProj, 1, GL_FALSE, &identity[0][0]);
                    glUniform1i(batch.texture, 0);
                    glBindTexture(GL_TEXTURE_2D_ARRAY, place.texture);
                    glBindVertexArray(meshes.BatchArray());
                    glDrawElements(GL_TRIANGLES, meshes.BatchedIndexCount(), GL_UNSIGNED_INT, nullptr);
                }
    meshes.ClearBatch();
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // What it drew goes with the clear below.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace eng
