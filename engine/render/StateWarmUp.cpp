/*
 * Builds a list of draw states once, then works through it over several frames, drawing a speck in
 * the corner for each and clearing it away. Start fills the list and resets the cursor, Steps
 * advances the cursor within a time budget, and Draw sets the GL state for one entry and issues
 * the call. Draw borrows the renderer's own programs, buffers and caches, so it must run before
 * the frame puts its own data into them. The test images live until the last step is drawn.
 */
#include "engine/render/StateWarmUp.h"

#include <chrono>
#include <cstring>

#include "engine/render/DrawState.h"
#include "engine/render/GpuCache.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/QuadStream.h"
#include "engine/render/RenderPrograms.h"
#include "engine/render/Shapes.h"

namespace eng {
namespace {

const BlendMode Blends[] = {BlendMode::Opaque, BlendMode::Transparent, BlendMode::Additive};

// The warm-up's mesh: a speck in the screen's corner.
const MeshPtr& Speck() {
    static const MeshPtr mesh = Shapes::Quad(Vec2(0.001f));
    return mesh;
}

}  // namespace

// Each step keeps a pointer into parts.programs, so those programs must outlive the list. The
// pointer is untyped and Draw casts it by kind: Quads needs a QuadProgram, the other two a
// MeshProgram. The list comes to 97 steps: 25 for quads, 24 for meshes with white (two programs,
// three blends, two cull settings, two kinds) and 48 for meshes with the four images.
void StateWarmUp::Start(const WarmUpParts& parts) {
    const RenderPrograms& p = parts.programs;
    auto image = [](int w, int h) { return std::make_shared<Image>(w, h, Rgba8{255, 255, 255, 255}); };
    // Mipmapped power-of-two and not, and the array textures' kinds; -1 is the one-level white.
    images_ = {image(4, 4), image(6, 10), image(64, 32), image(58, 58)};
    const int kinds[] = {-1, 0, 1, 2, 3};
    steps_.clear();
    next_ = 0;
    // Streamed quads, only the looks the stream's passes make: the interface's runs blend over
    // everything with no depth test (glyphs and pictures textured, fills plain), the scene's
    // (particles, trails, shadows) take the depth test in any blending (pictures textured, the
    // rest plain), and the gradient is plain, opaque, on the far plane (LEQUAL).
    steps_.push_back({Kind::Quads, &p.plain, -1, BlendMode::Transparent, 0});
    steps_.push_back({Kind::Quads, &p.plain, -1, BlendMode::Opaque, GL_LEQUAL});
    for (BlendMode blend : Blends) steps_.push_back({Kind::Quads, &p.plain, -1, blend, GL_LESS});
    for (int kind : kinds) {
        if (kind < 0) continue;
        steps_.push_back({Kind::Quads, &p.glyphs, kind, BlendMode::Transparent, 0});
        steps_.push_back({Kind::Quads, &p.images, kind, BlendMode::Transparent, 0});
        for (BlendMode blend : Blends) steps_.push_back({Kind::Quads, &p.images, kind, blend, GL_LESS});
    }
    // Meshes, instanced and batched: every blend, culled and double-sided; the plain programs
    // with white alone, as play draws them.
    for (int kind : kinds)
        for (int plain = 0; plain < (kind < 0 ? 2 : 1); ++plain)
            for (BlendMode blend : Blends)
                for (unsigned cull = 0; cull < 2; ++cull) {
                    steps_.push_back({Kind::Instanced, plain ? &p.meshPlain : &p.mesh, kind, blend, cull});
                    steps_.push_back({Kind::Batched, plain ? &p.batchPlain : &p.batch, kind, blend, cull});
                }
}

// Once nothing is pending it returns without touching GL, so the target is not cleared either.
bool StateWarmUp::Steps(const WarmUpParts& parts, uint64_t frame, double budgetMs) {
    if (!Pending()) return true;
    const auto start = std::chrono::steady_clock::now();
    glActiveTexture(GL_TEXTURE0);
    // A scissor box left on would limit the clear below as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    do {
        // The cursor moves before the time is checked, so even a zero budget makes progress, and a
        // slow step can overrun: with 4 ms and steps of 3 ms, two are drawn.
        Draw(parts, steps_[next_++], frame);
    } while (Pending() && std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < budgetMs);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    // Quad steps and blended mesh steps leave depth writes off, and glClear skips the depth buffer
    // while they are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // What it drew goes with the clear below.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!Pending()) images_.clear();
    return !Pending();
}

void StateWarmUp::Draw(const WarmUpParts& parts, const Step& step, uint64_t frame) {
    int uploads = 0;   // not the frame's
    // A null image stands for plain white in the texture cache and the layers.
    const Image* image = step.image >= 0 ? images_[static_cast<std::size_t>(step.image)].get() : nullptr;
    const Mat4 identity(1.0f);
    SetBlend(step.blend);
    if (step.kind == Kind::Quads) {
        const Color white = Color::White();
        // With an identity matrix these are clip-space positions: a square 0.001 wide in the lower
        // left corner.
        const SpriteVertex quad[4] = {QuadStream::V({-1.0f, -1.0f, 0.5f}, {0, 0}, white),
                                      QuadStream::V({-0.999f, -1.0f, 0.5f}, {1, 0}, white),
                                      QuadStream::V({-0.999f, -0.999f, 0.5f}, {1, 1}, white),
                                      QuadStream::V({-1.0f, -0.999f, 0.5f}, {0, 1}, white)};
        const QuadProgram& program = *static_cast<const QuadProgram*>(step.program);
        glBindVertexArray(parts.quads.VertexArray());
        glBindBuffer(GL_ARRAY_BUFFER, parts.quads.Buffer());
        // Replaces the whole store of the stream's buffer; whatever it held before is lost.
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        glUseProgram(program.id);
        // A negative location means the program has no sampler, as with the plain one.
        if (program.texture >= 0) glUniform1i(program.texture, 0);
        glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &identity[0][0]);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        if (step.depthOrCull == 0) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(step.depthOrCull);
        }
        glBindTexture(GL_TEXTURE_2D, parts.cache.TextureFor(image, frame, uploads));
        // The null pointer is offset 0 in the vertex array's index buffer, which must already hold
        // the first quad's six indices.
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        return;
    }
    MeshBatcher& meshes = parts.meshes;
    const MeshProgram& program = *static_cast<const MeshProgram*>(step.program);
    // Puts the centred 0.001 speck just inside the corner, from -0.9995 to -0.9985 on both axes.
    const Mat4 model = glm::translate(Mat4(1.0f), Vec3(-0.999f, -0.999f, 0.5f));
    DrawItem item{};
    item.mesh = Speck().get();
    std::memcpy(item.instance.model, &model[0][0], sizeof item.instance.model);
    item.instance.color[0] = item.instance.color[1] = item.instance.color[2] = item.instance.color[3] = 1.0f;
    if (step.depthOrCull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only opaque meshes write depth; blended ones just test against it.
    glDepthMask(step.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
    if (step.kind == Kind::Instanced) {
        meshes.ReserveInstances(512 * sizeof(InstanceData));
        // Writes into the existing store of the bound buffer, so ReserveInstances has to come
        // first and leave the instance buffer bound.
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof item.instance, &item.instance);
        GpuMesh* g = parts.cache.MeshFor(*item.mesh, frame, meshes.InstanceBuffer());
        glUseProgram(program.id);
        glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &identity[0][0]);
        glUniform1i(program.texture, 0);
        glBindTexture(GL_TEXTURE_2D, parts.cache.TextureFor(image, frame, uploads));
        glBindVertexArray(g->vao);
        // GL attribute pointers refer to the array buffer bound when they are set, so this bind
        // must precede PointInstances.
        glBindBuffer(GL_ARRAY_BUFFER, meshes.InstanceBuffer());
        MeshBatcher::PointInstances(0);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, 1);
        return;
    }
    // Leaving early here still counts the step as done, since Steps has already moved past it; a
    // state that cannot be batched is not retried.
    if (!meshes.MakeBatchBuffers(parts.programs) || !TextureLayers::Fits(image)) return;
    // Reserve comes before Upload because making room can empty the array's layers.
    const int handle = meshes.Layers().Reserve(image, frame);
    if (handle < 0) return;
    bool uploaded = false;
    const TextureLayers::Place place = meshes.Layers().Upload(handle, image, uploaded);
    meshes.BatchOne(item);
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &identity[0][0]);
    glUniform1i(program.texture, 0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, place.texture);
    glBindVertexArray(meshes.BatchArray());
    glDrawElements(GL_TRIANGLES, meshes.BatchedIndexCount(), GL_UNSIGNED_INT, nullptr);
    // Emptied only after the draw has read the index count, so the speck does not join the next
    // batch.
    meshes.ClearBatch();
}

}  // namespace eng
