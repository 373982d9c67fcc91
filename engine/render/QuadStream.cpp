/*
 * Collects quads as four vertices each in one CPU array, cut into runs of equal look, and draws
 * them from a single vertex buffer. A frame goes Clear, then BeginRun and Quad for each look,
 * Close where other drawing comes between, then Upload and Draw. Regroup reorders quads in the
 * array, so it has to run before Upload and before Close hands out an index past its runs. Runs
 * are counted in quads, which the fixed index buffer from Create turns into triangles.
 */
#include "engine/render/QuadStream.h"

#include <algorithm>

#include "engine/render/DrawState.h"
#include "engine/render/GpuCache.h"
#include "engine/render/RenderPrograms.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void QuadStream::Create() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The pointer calls record vbo_ in the vertex array, so Upload can refill that buffer without
    // setting the attributes again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, outR)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, outlineWidth)));
    // 32768 quads have 131072 corners, more than 16 bits can number, hence 32-bit indices. Quad 2
    // gives 8, 9, 10, 8, 10, 11.
    std::vector<uint32_t> quadIndices;
    quadIndices.reserve(static_cast<std::size_t>(MaxQuads) * 6);
    for (uint32_t q = 0; q < static_cast<uint32_t>(MaxQuads); ++q)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) quadIndices.push_back(q * 4 + k);
    // Bound while vao_ is bound, so the vertex array remembers the index buffer and Draw binds
    // only vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint32_t)), quadIndices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    stream_.reserve(4096);
    runs_.reserve(256);
}

void QuadStream::Destroy() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ibo_ = 0;
}

void QuadStream::Clear() {
    stream_.clear();
    runs_.clear();
    barrier_ = 0;
}

// The count doubles as the end index of one Draw range and the start of the next. BeginRun does
// not extend a run below it, even for the same look.
std::size_t QuadStream::Close() { return barrier_ = runs_.size(); }

void QuadStream::DropEmptyLast() {
    if (runs_.size() > barrier_ && runs_.back().quadCount == 0) runs_.pop_back();
}

void QuadStream::BeginRun(const Image* texture, BlendMode blend, StreamSpace space, bool depthTest) {
    uint32_t quad = static_cast<uint32_t>(stream_.size() / 4);
    if (runs_.size() > barrier_) {
        StreamRun& last = runs_.back();
        if (last.texture == texture && last.blend == blend && last.space == space && last.depthTest == depthTest) return;
        // An open run without quads takes the new look in place, so changing looks without drawing
        // adds no runs.
        if (last.quadCount == 0) {
            last = StreamRun{texture, blend, space, depthTest, quad, 0};
            return;
        }
    }
    runs_.push_back(StreamRun{texture, blend, space, depthTest, quad, 0});
}

// Needs a BeginRun since the last Clear or Close, because it counts into runs_.back(). The corners
// go round the quad: the index buffer makes triangles a b c and a c d.
bool QuadStream::Quad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c, const SpriteVertex& d) {
    if (stream_.size() / 4 >= static_cast<std::size_t>(MaxQuads)) return false;
    if (a.edgeScale > 0.0f || b.edgeScale > 0.0f || c.edgeScale > 0.0f || d.edgeScale > 0.0f) runs_.back().glyphs = true;
    stream_.push_back(a);
    stream_.push_back(b);
    stream_.push_back(c);
    stream_.push_back(d);
    ++runs_.back().quadCount;
    return true;
}

SpriteVertex QuadStream::V(Vec3 p, Vec2 uv, Color c) {
    return SpriteVertex{p.x, p.y, p.z, uv.x, uv.y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// A corner at or behind the camera's plane covers everything.
OverlapBatcher::Box QuadStream::ScreenBox(uint32_t q, const Mat4* toScreen) const {
    OverlapBatcher::Box box{0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const SpriteVertex& v = stream_[q * 4 + k];
        Vec2 p(v.x, v.y);
        if (toScreen) {
            const Vec4 c = *toScreen * Vec4(v.x, v.y, v.z, 1.0f);
            // Written as a negation so that a NaN w also takes the all-covering box.
            if (!(c.w > 1e-6f)) return OverlapBatcher::Box{-1e30f, -1e30f, 1e30f, 1e30f};
            p = Vec2(c.x / c.w, c.y / c.w);
        }
        // The first corner starts the box; growing it from the zeros would pull in the origin.
        box = k == 0 ? OverlapBatcher::Box{p.x, p.y, p.x, p.y}
                     : OverlapBatcher::Box{std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    }
    return box;
}

// A quad moves into an earlier run of its texture and blending only past quads it does not
// cover (see OverlapBatcher), so the picture stays the same.
void QuadStream::Regroup(std::size_t from, const Mat4* toScreen) {
    if (runs_.size() < from + 2) return;
    regroupKeys_.clear();
    regroup_.Begin();
    for (std::size_t r = from; r < runs_.size(); ++r) {
        const StreamRun& run = runs_[r];
        if (run.quadCount == 0) continue;
        auto same = [&run](const StreamRun& k) {
            return k.texture == run.texture && k.blend == run.blend && k.space == run.space && k.depthTest == run.depthTest &&
                   k.glyphs == run.glyphs;
        };
        auto found = std::find_if(regroupKeys_.begin(), regroupKeys_.end(), same);
        // For a new look the search ends at the size of regroupKeys_, which is the index push_back
        // then gives it. Taken before the push, which may invalidate found.
        const uint32_t key = static_cast<uint32_t>(found - regroupKeys_.begin());
        if (found == regroupKeys_.end()) regroupKeys_.push_back(run);
        for (uint32_t q = run.firstQuad; q < run.firstQuad + run.quadCount; ++q) regroup_.Add(key, ScreenBox(q, toScreen));
    }
    const std::vector<OverlapBatcher::Batch>& batches = regroup_.Batches();
    // With from 2, six runs and four batches, 4 + 2 reaches 6 and the stream stays as it was;
    // three batches would go on.
    if (batches.size() + from >= runs_.size()) return;   // nothing to gather
    // The region's quads are the stream's last ones, in run order: Order() numbers them from its start.
    const uint32_t firstQuad = runs_[from].firstQuad;
    // A copy, because the loop below writes over quads it has yet to read.
    regroupScratch_.assign(stream_.begin() + static_cast<std::ptrdiff_t>(firstQuad) * 4, stream_.end());
    const std::vector<uint32_t>& order = regroup_.Order();
    runs_.resize(from);
    uint32_t quad = firstQuad;
    // With firstQuad 10, batches of 2 and 1 quads and order 0, 2, 1, stream quads 10, 11 and 12
    // receive the region's quads 0, 2 and 1, and the new runs start at 10 and 12.
    for (const OverlapBatcher::Batch& b : batches) {
        StreamRun run = regroupKeys_[b.key];
        run.firstQuad = quad;
        run.quadCount = b.count;
        runs_.push_back(run);
        for (uint32_t i = b.first; i < b.first + b.count; ++i, ++quad)
            std::copy_n(regroupScratch_.begin() + static_cast<std::ptrdiff_t>(order[i]) * 4, 4,
                        stream_.begin() + static_cast<std::ptrdiff_t>(quad) * 4);
    }
}

void QuadStream::Upload() {
    if (stream_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(SpriteVertex)), stream_.data(), GL_STREAM_DRAW);
}

void QuadStream::Draw(std::size_t from, std::size_t to, const Mat4& viewProj, const Mat4& screenProj, const RenderPrograms& programs,
                      GpuCache& cache, uint64_t frame, RenderStats& stats) {
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glDisable(GL_CULL_FACE);
    // Quads may be tested against depth but do not write it, so they cannot hide by depth what is
    // drawn after them.
    glDepthMask(GL_FALSE);
    StreamSpace bound = StreamSpace::Clip;
    const QuadProgram* boundProgram = nullptr;
    for (std::size_t i = from; i < to; ++i) {
        const StreamRun& r = runs_[i];
        if (r.quadCount == 0) continue;
        // A run of plain colour (no texture: the gradient, fills, dimmers) reads none; one of
        // pictures alone skips the glyphs' outlining.
        const QuadProgram& program = !r.texture ? programs.plain : r.glyphs ? programs.glyphs : programs.images;
        // Uniforms belong to a program, so a program change needs the matrix again even in the
        // same space. The null boundProgram makes the first drawn run set both.
        if (&program != boundProgram || r.space != bound) {
            if (&program != boundProgram) {
                glUseProgram(program.id);
                if (program.texture >= 0) glUniform1i(program.texture, 0);
            }
            Mat4 identity(1.0f);
            const Mat4& m = r.space == StreamSpace::World ? viewProj : (r.space == StreamSpace::Screen ? screenProj : identity);
            glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &m[0][0]);
            bound = r.space;
            boundProgram = &program;
        }
        if (r.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        SetBlend(r.blend);
        glBindTexture(GL_TEXTURE_2D, cache.TextureFor(r.texture, frame, stats.textureUploads));
        // The indices count from the stream's start, so only the byte offset moves: firstQuad 10
        // begins at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(r.firstQuad) * 6 * sizeof(uint32_t)));
        stats.triangles += static_cast<int>(r.quadCount * 2);
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

}  // namespace eng
