#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/DrawState.h"
#include "engine/render/GpuCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPrograms.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {

// Meshes of at most this many vertices are placed on the CPU and batched: a note has 8, a floor
// ring 134; placing them costs less than the draw calls it saves.
constexpr std::size_t MaxBatchedVertices = 256;
// An opaque mesh whose box may cover more than this share of the screen (floors, walls, the
// ground, the table) is drawn after the small ones, the nearest first: what stands on it or in
// front of it is then already in the depth buffer, and the pixels it hides are never shaded.
constexpr float OccluderScreenShare = 0.05f;

// The key only orders items; this decides, so a hash collision can never mix two looks.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    const Material& ma = *a.material;
    const Material& mb = *b.material;
    return a.key == b.key && a.mesh == b.mesh && a.texture == b.texture && ma.lit == mb.lit &&
           ma.doubleSided == mb.doubleSided && ma.blend == mb.blend && ToByte(ma.emission.r) == ToByte(mb.emission.r) &&
           ToByte(ma.emission.g) == ToByte(mb.emission.g) && ToByte(ma.emission.b) == ToByte(mb.emission.b);
}

// Batched items share a call when they look alike apart from mesh, texture and colour.
bool SameLook(const Material& ma, const Material& mb) {
    return ma.lit == mb.lit && ma.doubleSided == mb.doubleSided && ma.blend == mb.blend &&
           ToByte(ma.emission.r) == ToByte(mb.emission.r) && ToByte(ma.emission.g) == ToByte(mb.emission.g) &&
           ToByte(ma.emission.b) == ToByte(mb.emission.b);
}

uint64_t HashBits(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

// True when the box lo..hi, moved by clipFromLocal, lies wholly beyond one plane of the clip
// volume (so nothing of it can show). Works in homogeneous clip space: right for orthographic
// and perspective views, and for corners behind the camera.
// Also gives how much of the screen the box may cover (a share of it, from its corners' bounding
// rectangle; all of it when a corner lies behind the camera) and the depth of its farthest corner
// (normalized device depth, for perspective and orthographic views alike).
bool OutsideView(const Mat4& clipFromLocal, Vec3 lo, Vec3 hi, float& screenShare, float& farDepth) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    Vec2 min(1.0f), max(-1.0f);
    bool behind = false;
    farDepth = -1.0f;
    for (int i = 0; i < 8; ++i) {
        const Vec4 c = clipFromLocal * Vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
        if (c.w <= 1e-6f) {
            behind = true;
            continue;
        }
        const Vec3 ndc = Vec3(c) / c.w;
        min = glm::min(min, Vec2(ndc));
        max = glm::max(max, Vec2(ndc));
        farDepth = std::max(farDepth, std::min(ndc.z, 1.0f));
    }
    const Vec2 extent = glm::clamp(max, -1.0f, 1.0f) - glm::clamp(min, -1.0f, 1.0f);
    screenShare = behind ? 1.0f : std::max(extent.x, 0.0f) * std::max(extent.y, 0.0f) * 0.25f;
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

}  // namespace

void MeshBatcher::Create() {
    glGenBuffers(1, &instanceVbo_);
    opaque_.reserve(512);
    blended_.reserve(128);
    instances_.reserve(512);
    batchVertices_.reserve(4096);
    batchIndices_.reserve(8192);
    segments_.reserve(128);
}

void MeshBatcher::Destroy() {
    glDeleteBuffers(1, &instanceVbo_);
    instanceVbo_ = 0;
    if (batchVao_) {
        glDeleteVertexArrays(1, &batchVao_);
        glDeleteBuffers(1, &batchVbo_);
        glDeleteBuffers(1, &batchIbo_);
    }
    batchVao_ = batchVbo_ = batchIbo_ = 0;
    layers_.Clear();
    instanceCapacity_ = 0;
}

void MeshBatcher::Collect(const Camera& camera, const Mat4& viewProj, int& culled) {
    opaque_.clear();
    blended_.clear();
    Vec3 camPos = camera.ViewPosition(), camFwd = camera.ViewRotation() * Vec3(0, 0, 1);
    for (MeshRenderer* r : render_registry::List<MeshRenderer>()) {
        const Mesh* mesh = r->GetMesh().get();
        if (!mesh || mesh->indices.empty() || !r->IsActiveAndEnabled()) continue;
        const Material* m = r->SharedMaterial().get();
        static const Material fallback;
        if (!m) m = &fallback;
        DrawItem item;
        item.mesh = mesh;
        item.texture = m->texture.get();
        item.material = m;
        uint64_t key = 0xCBF29CE484222325ull;
        key = HashBits(key, mesh->Id());
        key = HashBits(key, item.texture ? item.texture->Id() : 0);
        key = HashBits(key, (m->lit ? 1u : 0u) | (m->doubleSided ? 2u : 0u) | (static_cast<unsigned>(m->blend) << 2));
        key = HashBits(key, (uint64_t(ToByte(m->emission.r)) << 16) | (uint64_t(ToByte(m->emission.g)) << 8) | ToByte(m->emission.b));
        item.key = key;
        item.layer = -1;
        Mat4 model = r->Owner().LocalToWorld();
        Vec3 lo, hi;
        mesh->CachedBounds(lo, hi);
        float screenShare = 0.0f, farDepth = 0.0f;
        item.culled = OutsideView(viewProj * model, lo, hi, screenShare, farDepth);
        item.occluder = screenShare > OccluderScreenShare ? farDepth : -2.0f;
        std::memcpy(item.instance.model, &model[0][0], sizeof item.instance.model);
        Color c = m->color * r->tint;
        item.instance.color[0] = c.r;
        item.instance.color[1] = c.g;
        item.instance.color[2] = c.b;
        item.instance.color[3] = c.a;
        item.depth = glm::dot(Vec3(model[3]) - camPos, camFwd);
        (m->blend == BlendMode::Opaque ? opaque_ : blended_).push_back(item);
    }
    // Sorted with what is culled still in, then culled: items of equal keys or depths keep the
    // order they had before culling was done, so the picture does not change.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.occluder != b.occluder ? a.occluder < b.occluder : a.key < b.key;
    });
    std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    for (std::vector<DrawItem>* list : {&opaque_, &blended_}) {
        const auto kept = std::remove_if(list->begin(), list->end(), [](const DrawItem& d) { return d.culled; });
        culled += static_cast<int>(list->end() - kept);
        list->erase(kept, list->end());
    }
}

bool MeshBatcher::MakeBatchBuffers(RenderPrograms& programs) {
    if (!programs.BuildBatch()) return false;
    if (batchVao_) return true;
    glGenVertexArrays(1, &batchVao_);
    glGenBuffers(1, &batchVbo_);
    glGenBuffers(1, &batchIbo_);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, r)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, layer)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);
    glBindVertexArray(0);
    return true;
}

void MeshBatcher::ReserveInstances(std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (bytes <= instanceCapacity_) return;
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
}

void MeshBatcher::PointInstances(std::size_t first) {
    const std::size_t base = first * sizeof(InstanceData);
    for (int col = 0; col < 4; ++col)
        glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + sizeof(float) * 4 * col));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
}

bool MeshBatcher::Batchable(const DrawItem& d) const {
    return d.mesh->vertices.size() <= MaxBatchedVertices && TextureLayers::Fits(d.texture);
}

// Places a batched item's vertices in the world and appends them and its triangles.
void MeshBatcher::AppendBatched(const DrawItem& d, float layer) {
    Mat4 model;
    std::memcpy(&model[0][0], d.instance.model, sizeof d.instance.model);
    const glm::mat3 turn(model);
    const uint32_t base = static_cast<uint32_t>(batchVertices_.size());
    const float* c = d.instance.color;
    for (const MeshVertex& v : d.mesh->vertices) {
        const Vec4 p = model * Vec4(v.position, 1.0f);
        const Vec3 n = turn * v.normal;
        batchVertices_.push_back(BatchVertex{p.x, p.y, p.z, n.x, n.y, n.z, v.uv.x, v.uv.y, c[0], c[1], c[2], c[3], layer});
    }
    for (uint32_t i : d.mesh->indices) batchIndices_.push_back(base + i);
}

void MeshBatcher::BatchOne(const DrawItem& item) {
    ClearBatch();
    AppendBatched(item, 0.0f);
    if (batchVao_) UploadBatch();
}

void MeshBatcher::ClearBatch() {
    batchVertices_.clear();
    batchIndices_.clear();
}

// The batched meshes' vertices and indices, gathered on the CPU, into their buffers.
void MeshBatcher::UploadBatch() {
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices_.size() * sizeof(BatchVertex)), batchVertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndices_.size() * sizeof(uint32_t)), batchIndices_.data(),
                 GL_STREAM_DRAW);
}

// Splits the sorted items into draw calls: a batched item joins the call before it when that
// call is batched, samples the same array texture and looks alike; an instanced item joins an
// instanced call of the same mesh, texture and look.
void MeshBatcher::BuildSegments(std::vector<DrawItem>& items, RenderPrograms& programs, uint64_t frame, RenderStats& stats) {
    instances_.clear();
    ClearBatch();
    segments_.clear();
    if (MakeBatchBuffers(programs)) {
        // Every layer first: a full array grows and must then be filled again before drawing.
        for (DrawItem& d : items) d.layer = Batchable(d) ? layers_.Reserve(d.texture, frame) : -1;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& d = items[i];
        Segment* last = segments_.empty() ? nullptr : &segments_.back();
        if (d.layer >= 0) {
            bool uploaded = false;
            const TextureLayers::Place place = layers_.Upload(d.layer, d.texture, uploaded);
            stats.textureUploads += uploaded;
            const uint32_t firstIndex = static_cast<uint32_t>(batchIndices_.size());
            AppendBatched(d, place.layer);
            const uint32_t count = static_cast<uint32_t>(batchIndices_.size()) - firstIndex;
            if (last && last->batched && last->arrayTexture == place.texture && SameLook(*items[last->item].material, *d.material)) {
                last->count += count;
                last->plain = last->plain && !d.texture;
            } else {
                segments_.push_back(Segment{true, firstIndex, count, i, place.texture, !d.texture});
            }
        } else {
            if (last && !last->batched && SameBatch(items[last->item], d))
                ++last->count;
            else
                segments_.push_back(Segment{false, static_cast<uint32_t>(instances_.size()), 1, i, 0, !d.texture});
            instances_.push_back(d.instance);
        }
    }
}

void MeshBatcher::Draw(std::vector<DrawItem>& items, const Mat4& viewProj, bool blendedPass, RenderPrograms& programs, GpuCache& cache,
                       uint64_t frame, RenderStats& stats) {
    if (items.empty()) return;
    BuildSegments(items, programs, frame, stats);
    if (!instances_.empty()) {
        const std::size_t bytes = instances_.size() * sizeof(InstanceData);
        ReserveInstances(bytes);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    }
    if (!batchVertices_.empty()) UploadBatch();

    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(blendedPass ? GL_FALSE : GL_TRUE);
    GLuint bound = 0;
    for (const Segment& seg : segments_) {
        const DrawItem& d = items[seg.item];
        const Material& m = *d.material;
        const MeshProgram& program =
            seg.batched ? (seg.plain ? programs.batchPlain : programs.batch) : (seg.plain ? programs.meshPlain : programs.mesh);
        if (program.id != bound) {
            glUseProgram(program.id);
            glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            glUniform1i(program.texture, 0);
            bound = program.id;
        }
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        SetBlend(m.blend);
        if (seg.batched) {
            glBindTexture(GL_TEXTURE_2D_ARRAY, seg.arrayTexture);
            glUniform1f(program.lit, m.lit ? 1.0f : 0.0f);
            glUniform3f(program.emission, m.emission.r, m.emission.g, m.emission.b);
            glBindVertexArray(batchVao_);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(seg.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(seg.first) * sizeof(uint32_t)));
            stats.triangles += static_cast<int>(seg.count / 3);
        } else {
            GpuMesh* g = cache.MeshFor(*d.mesh, frame, instanceVbo_);
            glBindTexture(GL_TEXTURE_2D, cache.TextureFor(d.texture, frame, stats.textureUploads));
            glUniform1f(program.lit, m.lit ? 1.0f : 0.0f);
            glUniform3f(program.emission, m.emission.r, m.emission.g, m.emission.b);
            glBindVertexArray(g->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            PointInstances(seg.first);
            glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(seg.count));
            stats.triangles += g->indexCount / 3 * static_cast<int>(seg.count);
        }
        ++stats.drawCalls;
    }
    stats.instances += static_cast<int>(items.size());
    glDepthMask(GL_TRUE);
}

}  // namespace eng
