// The renderer. One frame: clear or gradient; opaque meshes; blob shadows; blended meshes back
// to front; particles and trails; then the interface's draw list. Mesh renderers wholly outside
// the camera's view are left out. A small mesh is placed in the world on the CPU, its texture a
// layer of an array texture of its size, so that neighbours in the drawing order that differ
// only in mesh and texture (the notes of nine faces, back to front) share one draw call; a big
// mesh, or one with a big texture, is drawn instanced with the neighbours that share its mesh
// and texture. Either way the order of the triangles is the sorted order, so batching never
// changes what is on top. Everything placed on the CPU (sprites, trails, shadows, interface)
// goes into one streamed vertex buffer uploaded once per frame; the effects' and the
// interface's quads are regrouped by texture where no overlap forbids it. Scratch arrays keep
// their capacity, so a steady scene allocates nothing per frame.
#include "engine/render/RenderSystem.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/OverlapBatcher.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextureLayers.h"
#include "engine/render/Textures.h"
#include "engine/render/Trail.h"

namespace eng {
namespace {

// How long a frame may spend painting deferred pictures ahead of their first use.
constexpr std::chrono::milliseconds PaintAheadPerFrame{6};

constexpr int MaxStreamQuads = 32768;        // particles + trail segments + shadows + interface quads
constexpr uint64_t EvictAfterFrames = 600;   // GPU copies unused this long are freed
// Meshes of at most this many vertices are placed on the CPU and batched: a note has 8, a floor
// ring 134; placing them costs less than the draw calls it saves.
constexpr std::size_t MaxBatchedVertices = 256;
// An opaque mesh whose box may cover more than this share of the screen (floors, walls, the
// ground, the table) is drawn after the small ones, the nearest first: what stands on it or in
// front of it is then already in the depth buffer, and the pixels it hides are never shaded.
constexpr float OccluderScreenShare = 0.05f;

struct SpriteVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
    uint8_t outR = 0, outG = 0, outB = 0, outA = 0;   // a glyph's outline colour (see UiVertex)
    float outlineWidth = 0.0f, edgeScale = 0.0f;      // 0 edge scale: not a glyph
};
static_assert(sizeof(SpriteVertex) == 36);

struct InstanceData {
    float model[16];
    float color[4];
};
static_assert(sizeof(InstanceData) == 80);

// A vertex of a batched mesh, already in world space.
struct BatchVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    float r, g, b, a;
    float layer;
};
static_assert(sizeof(BatchVertex) == 52);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint texture = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
};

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

// A run of draw items that goes out in one draw call: instanced (first instance and count) or
// batched (first index and count into the batch buffers).
struct Segment {
    bool batched;
    uint32_t first, count;
    std::size_t item;           // the first item: its mesh and material set the call's state
    uint32_t arrayTexture;      // batched: the array texture its vertices sample
    bool plain;                 // no item of it has a texture: the plain program draws it
};

// A run of streamed quads that share texture, blending and space.
enum class StreamSpace : uint8_t { Clip, World, Screen };
struct StreamRun {
    const Image* texture;
    BlendMode blend;
    StreamSpace space;
    bool depthTest;
    uint32_t firstQuad, quadCount;
    bool glyphs = false;        // some quad of it is a glyph: drawn by the program that outlines them
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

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

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const std::string& prefix, const char* vs, const std::string& fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, prefix + vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, prefix + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A lit mesh program and its uniforms. Each comes textured and plain: the plain one reads no
// texture, for materials without one (they would sample white, which changes nothing), since
// a software GL spends much of a pixel's time on the texture read.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, texture = -1, lightDir = -1, lightColor = -1, ambient = -1, lit = -1, emission = -1;

    bool Link(const std::string& prefix, const char* vs, const char* fs, std::string& error) {
        id = eng::Link(prefix, vs, std::string(shaders::Lighting) + fs, error);
        if (!id) return false;
        viewProj = glGetUniformLocation(id, "uViewProj");
        texture = glGetUniformLocation(id, "uTexture");
        lightDir = glGetUniformLocation(id, "uLightDirection");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        lit = glGetUniformLocation(id, "uLit");
        emission = glGetUniformLocation(id, "uEmission");
        return true;
    }
    void SetLight(Vec3 direction, Vec3 color, Vec3 ambientColor) const {
        glUseProgram(id);
        glUniform3f(lightDir, direction.x, direction.y, direction.z);
        glUniform3f(lightColor, color.x, color.y, color.z);
        glUniform3f(ambient, ambientColor.x, ambientColor.y, ambientColor.z);
    }
    void Delete() {
        if (id) glDeleteProgram(id);
        id = 0;
    }
};

// What the plain programs are built with, after the version line.
constexpr const char* PlainDefine = "#define PLAIN 1\n";
// What the streamed quads' program for pictures alone (no glyph among them) is built with.
constexpr const char* ImageDefine = "#define IMAGE 1\n";

}  // namespace

struct RenderSystem::Impl {
    Engine& engine;
    bool ready = false;
    bool gles = false;
    int width = 1, height = 1;
    GLuint framebuffer = 0;
    uint64_t frame = 0;
    RenderSettings settings;
    RenderStats stats;

    GLuint spriteProgram = 0, spritePlainProgram = 0, spriteImageProgram = 0;
    MeshProgram meshProg, meshPlainProg;
    // The batch programs are built by the first frame that draws meshes.
    MeshProgram batchProg, batchPlainProg;
    bool batchFailed = false;
    GLuint batchVao = 0, batchVbo = 0, batchIbo = 0;
    Vec3 lightDir{0.0f}, lightColor{0.0f}, ambient{0.0f};   // this frame's light, for every mesh program
    GLint spriteViewProj = -1, spriteTexture = -1, spritePlainViewProj = -1, spriteImageViewProj = -1, spriteImageTexture = -1;
    GLuint instanceVbo = 0;
    std::size_t instanceCapacity = 0;
    GLuint streamVao = 0, streamVbo = 0, quadIbo = 0;
    GLuint whiteTexture = 0;
    std::shared_ptr<Image> softSpot;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::vector<uint64_t> evictScratch;
    std::vector<DrawItem> opaque, blended;
    std::vector<InstanceData> instances;
    std::vector<BatchVertex> batchVertices;
    std::vector<uint32_t> batchIndices;
    std::vector<Segment> segments;
    TextureLayers layers;
    MipChain mips;
    OverlapBatcher regroup;
    std::vector<StreamRun> regroupKeys;   // the looks of the runs being regrouped, by the batcher's key
    std::vector<SpriteVertex> regroupScratch;
    std::vector<SpriteVertex> stream;
    std::vector<StreamRun> runs;
    std::size_t barrier = 0;   // runs before this index are closed (drawn at another point of the frame)
    bool paintAhead = false;      // PaintImagesAhead asked for it
    bool warmUpPending = false;   // WarmUpStates asked for it: the next frame draws every state first

    explicit Impl(Engine& e) : engine(e) {}

    // --- GPU copies.
    GpuMesh* MeshFor(const Mesh& mesh) {
        GpuMesh& g = meshes[mesh.Id()];
        g.lastUsed = frame;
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
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            for (int i = 0; i < 5; ++i) {
                glEnableVertexAttribArray(3 + i);
                glVertexAttribDivisor(3 + i, 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh.indices.size());
        g.version = mesh.version;
        return &g;
    }

    GLuint TextureFor(const Image* image) {
        if (image) image->Painted();
        if (!image || image->IsEmpty() || image->pixels.size() < static_cast<std::size_t>(image->width) * image->height * 4)
            return whiteTexture;
        GpuTexture& g = textures[image->Id()];
        g.lastUsed = frame;
        if (g.texture && g.version == image->version) return g.texture;
        if (!g.texture) {
            glGenTextures(1, &g.texture);
            glBindTexture(GL_TEXTURE_2D, g.texture);
            SampleMipmappedAndClamped(GL_TEXTURE_2D);
        }
        glBindTexture(GL_TEXTURE_2D, g.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        mips.Build(*image);
        for (int level = 0; level < mips.Levels(); ++level)
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, mips.Width(level), mips.Height(level), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         mips.Pixels(level));
        g.version = image->version;
        ++stats.textureUploads;
        return g.texture;
    }

    void Evict() {
        if (frame % 120 != 0) return;
        evictScratch.clear();
        for (auto& [id, g] : meshes)
            if (frame - g.lastUsed > EvictAfterFrames) evictScratch.push_back(id);
        for (uint64_t id : evictScratch) {
            GpuMesh& g = meshes[id];
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
            meshes.erase(id);
        }
        evictScratch.clear();
        for (auto& [id, g] : textures)
            if (frame - g.lastUsed > EvictAfterFrames) evictScratch.push_back(id);
        for (uint64_t id : evictScratch) {
            glDeleteTextures(1, &textures[id].texture);
            textures.erase(id);
        }
        layers.Evict(frame, EvictAfterFrames);
    }

    bool BatchProgram() {
        if (batchProg.id || batchFailed) return batchProg.id != 0;
        std::string error;
        if (!batchProg.Link(ShaderPrefix(), shaders::BatchVertex, shaders::BatchFragment, error) ||
            !batchPlainProg.Link(ShaderPrefix() + PlainDefine, shaders::BatchVertex, shaders::BatchFragment, error)) {
            batchProg.Delete();
            batchFailed = true;
            Log::Line("renderer: %s; every mesh is drawn instanced", error.c_str());
            return false;
        }
        glGenVertexArrays(1, &batchVao);
        glGenBuffers(1, &batchVbo);
        glGenBuffers(1, &batchIbo);
        glBindVertexArray(batchVao);
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo);
        glBindVertexArray(0);
        SetBatchLight();
        return true;
    }

    void SetBatchLight() {
        batchProg.SetLight(lightDir, lightColor, ambient);
        batchPlainProg.SetLight(lightDir, lightColor, ambient);
    }

    std::string ShaderPrefix() const {
        return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\nprecision mediump sampler2DArray;\n"
                    : "#version 330 core\n";
    }

    // --- Streamed quads.
    void BeginRun(const Image* texture, BlendMode blend, StreamSpace space, bool depthTest) {
        uint32_t quad = static_cast<uint32_t>(stream.size() / 4);
        if (runs.size() > barrier) {
            StreamRun& last = runs.back();
            if (last.texture == texture && last.blend == blend && last.space == space && last.depthTest == depthTest) return;
            if (last.quadCount == 0) {
                last = StreamRun{texture, blend, space, depthTest, quad, 0};
                return;
            }
        }
        runs.push_back(StreamRun{texture, blend, space, depthTest, quad, 0});
    }
    bool Quad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c, const SpriteVertex& d) {
        if (stream.size() / 4 >= static_cast<std::size_t>(MaxStreamQuads)) return false;
        if (a.edgeScale > 0.0f || b.edgeScale > 0.0f || c.edgeScale > 0.0f || d.edgeScale > 0.0f) runs.back().glyphs = true;
        stream.push_back(a);
        stream.push_back(b);
        stream.push_back(c);
        stream.push_back(d);
        ++runs.back().quadCount;
        return true;
    }
    static SpriteVertex V(Vec3 p, Vec2 uv, Color c) {
        return SpriteVertex{p.x, p.y, p.z, uv.x, uv.y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }

    void CollectMeshes(const Camera& camera, const Mat4& viewProj) {
        opaque.clear();
        blended.clear();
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
            (m->blend == BlendMode::Opaque ? opaque : blended).push_back(item);
        }
        // Sorted with what is culled still in, then culled: items of equal keys or depths keep the
        // order they had before culling was done, so the picture does not change.
        std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.occluder != b.occluder ? a.occluder < b.occluder : a.key < b.key;
        });
        std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        for (std::vector<DrawItem>* list : {&opaque, &blended}) {
            const auto kept = std::remove_if(list->begin(), list->end(), [](const DrawItem& d) { return d.culled; });
            stats.culled += static_cast<int>(list->end() - kept);
            list->erase(kept, list->end());
        }
    }

    void CollectShadows(const Camera&) {
        BeginRun(softSpot.get(), BlendMode::Transparent, StreamSpace::World, true);
        for (MeshRenderer* r : render_registry::List<MeshRenderer>()) {
            if (!r->castBlobShadow || !r->GetMesh() || !r->IsActiveAndEnabled()) continue;
            const SceneObject& o = r->Owner();
            Vec3 lo = r->GetMesh()->BoundsMin(), hi = r->GetMesh()->BoundsMax();
            Vec3 extent = (hi - lo) * glm::abs(o.LossyScale());
            Vec3 centre = o.TransformPoint((lo + hi) * 0.5f);
            float height = centre.y - extent.y * 0.5f - settings.groundHeight;
            if (height < -0.05f) continue;   // below the floor: nothing to shade
            float size = std::max(extent.x, extent.z) * settings.shadowSize * 0.5f;
            float alpha = settings.shadowOpacity * std::clamp(1.0f - height / 6.0f, 0.25f, 1.0f);
            Color c(0, 0, 0, alpha);
            float y = settings.groundHeight + 0.01f;
            Quad(V({centre.x - size, y, centre.z - size}, {0, 0}, c), V({centre.x + size, y, centre.z - size}, {1, 0}, c),
                 V({centre.x + size, y, centre.z + size}, {1, 1}, c), V({centre.x - size, y, centre.z + size}, {0, 1}, c));
        }
    }

    void CollectParticles(const Camera& camera) {
        Quat q = camera.ViewRotation();
        Vec3 right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0);
        for (ParticleEffect* e : render_registry::List<ParticleEffect>()) {
            if (e->LiveCount() == 0 || !e->IsActiveAndEnabled()) continue;
            const Image* tex = e->settings.texture ? e->settings.texture.get() : softSpot.get();
            BeginRun(tex, e->settings.blend, StreamSpace::World, true);
            for (int i = 0; i < e->LiveCount(); ++i) {
                const auto& p = e->LiveParticle(i);
                float h = 0.5f * e->SizeOf(p);
                if (h <= 0.0f) continue;
                Color c = e->ColorOf(p);
                Vec3 rx = right * h, uy = up * h;
                if (!Quad(V(p.position - rx - uy, {0, 0}, c), V(p.position + rx - uy, {1, 0}, c),
                          V(p.position + rx + uy, {1, 1}, c), V(p.position - rx + uy, {0, 1}, c)))
                    return;
            }
        }
    }

    void CollectTrails(const Camera& camera) {
        double now = engine.GetTime().time;
        Vec3 camPos = camera.ViewPosition(), camFwd = camera.ViewRotation() * Vec3(0, 0, 1);
        for (Trail* t : render_registry::List<Trail>()) {
            if (!t->IsActiveAndEnabled()) continue;
            int n = t->PointCount();
            bool withHead = t->emitting;
            int total = n + (withHead ? 1 : 0);
            if (total < 2) continue;
            auto pointAt = [&](int i) { return i < n ? t->PointAt(i).position : t->Owner().Position(); };
            auto ageAt = [&](int i) { return i < n ? t->AgeFraction(i, now) : 0.0f; };
            BeginRun(nullptr, t->blend, StreamSpace::World, true);
            Vec3 prevLeft{}, prevRight{};
            Color prevColor;
            for (int i = 0; i < total; ++i) {
                Vec3 p = pointAt(i);
                Vec3 tangent = pointAt(std::min(i + 1, total - 1)) - pointAt(std::max(i - 1, 0));
                Vec3 view = camera.IsOrthographic() ? camFwd : p - camPos;
                Vec3 side = glm::cross(tangent, view);
                float len = glm::length(side);
                side = len > 1e-6f ? side / len : Vec3(0, 1, 0);
                float a = ageAt(i);
                float w = 0.5f * (t->startWidth + (t->endWidth - t->startWidth) * a);
                Color c = Color::Lerp(t->startColor, t->endColor, a);
                Vec3 left = p - side * w, rightP = p + side * w;
                if (i > 0 && !Quad(V(prevLeft, {0, 0}, prevColor), V(prevRight, {1, 0}, prevColor), V(rightP, {1, 1}, c),
                                   V(left, {0, 1}, c)))
                    return;
                prevLeft = left;
                prevRight = rightP;
                prevColor = c;
            }
        }
    }

    // The interface's first quad that can show: just past the last one that hides the whole
    // screen (a plain colour at full alpha over all of it: a loading screen), 0 when none does.
    // Everything under such a quad, the 3D scene included, is not drawn: it would be painted over.
    uint32_t FirstShownInterfaceQuad(bool& covered) const {
        covered = false;
        ScreenOverlay* overlay = ScreenOverlay::Of(engine);
        if (!overlay) return 0;
        const UiDrawList& list = overlay->DrawList();
        const Vec2 size = list.ScreenSize();
        const auto& verts = list.Vertices();
        uint32_t first = 0;
        for (const UiDrawBatch& b : list.Batches()) {
            if (b.texture) continue;
            for (uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount && (q + 1) * 4 <= verts.size(); ++q) {
                const UiVertex* v = &verts[q * 4];
                bool opaque = true;
                Vec2 lo = v[0].position, hi = v[0].position;
                for (int k = 0; k < 4; ++k) {
                    opaque = opaque && v[k].color.a == 255 && v[k].glyph.y <= 0.0f;
                    lo = glm::min(lo, v[k].position);
                    hi = glm::max(hi, v[k].position);
                }
                if (!opaque || lo.x > 0.0f || lo.y > 0.0f || hi.x < size.x || hi.y < size.y) continue;
                // An upright rectangle (each corner on its box's corners), not a turned one.
                bool upright = true;
                for (int k = 0; k < 4; ++k)
                    upright = upright && (v[k].position.x == lo.x || v[k].position.x == hi.x) &&
                              (v[k].position.y == lo.y || v[k].position.y == hi.y);
                const bool wide = v[0].position != v[2].position && v[1].position != v[3].position;
                if (upright && wide) {
                    first = q;
                    covered = true;
                }
            }
        }
        return first;
    }

    void CollectInterface(Mat4& screenProj, uint32_t firstShown) {
        screenProj = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
        ScreenOverlay* overlay = ScreenOverlay::Of(engine);
        if (!overlay) return;
        const UiDrawList& list = overlay->DrawList();
        Vec2 size = list.ScreenSize();
        if (size.x > 0.0f && size.y > 0.0f) screenProj = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
        const auto& verts = list.Vertices();
        for (const UiDrawBatch& b : list.Batches()) {
            if (b.firstQuad + b.quadCount <= firstShown) continue;
            BeginRun(b.texture, BlendMode::Transparent, StreamSpace::Screen, false);
            for (uint32_t q = std::max(b.firstQuad, firstShown); q < b.firstQuad + b.quadCount && (q + 1) * 4 <= verts.size(); ++q) {
                SpriteVertex sv[4];
                for (int k = 0; k < 4; ++k) {
                    const UiVertex& u = verts[q * 4 + k];
                    sv[k] = SpriteVertex{u.position.x, u.position.y, 0.0f, u.uv.x, u.uv.y, u.color.r, u.color.g, u.color.b,
                                         u.color.a, u.outline.r, u.outline.g, u.outline.b, u.outline.a, u.glyph.x, u.glyph.y};
                }
                // A quad with no alpha at any corner blends to nothing (hidden screens, faded
                // canvases): skipping it saves its pixels and changes none.
                if ((sv[0].a | sv[1].a | sv[2].a | sv[3].a | sv[0].outA | sv[1].outA | sv[2].outA | sv[3].outA) == 0) continue;
                if (!Quad(sv[0], sv[1], sv[2], sv[3])) return;
                ++stats.uiQuads;
            }
        }
    }

    // Where quad q of the stream lands on screen: its corners through toScreen (null: they are
    // screen positions already). A corner at or behind the camera's plane covers everything.
    OverlapBatcher::Box ScreenBox(uint32_t q, const Mat4* toScreen) const {
        OverlapBatcher::Box box{0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const SpriteVertex& v = stream[q * 4 + k];
            Vec2 p(v.x, v.y);
            if (toScreen) {
                const Vec4 c = *toScreen * Vec4(v.x, v.y, v.z, 1.0f);
                if (!(c.w > 1e-6f)) return OverlapBatcher::Box{-1e30f, -1e30f, 1e30f, 1e30f};
                p = Vec2(c.x / c.w, c.y / c.w);
            }
            box = k == 0 ? OverlapBatcher::Box{p.x, p.y, p.x, p.y}
                         : OverlapBatcher::Box{std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
        }
        return box;
    }

    // Gathers the runs from `from` to the end (the last ones collected) into as few as their
    // overlaps allow: a quad moves into an earlier run of its texture and blending only past
    // quads it does not cover (see OverlapBatcher), so the picture stays the same.
    void RegroupRuns(std::size_t from, const Mat4* toScreen) {
        if (runs.size() < from + 2) return;
        regroupKeys.clear();
        regroup.Begin();
        for (std::size_t r = from; r < runs.size(); ++r) {
            const StreamRun& run = runs[r];
            if (run.quadCount == 0) continue;
            auto same = [&run](const StreamRun& k) {
                return k.texture == run.texture && k.blend == run.blend && k.space == run.space && k.depthTest == run.depthTest &&
                       k.glyphs == run.glyphs;
            };
            auto found = std::find_if(regroupKeys.begin(), regroupKeys.end(), same);
            const uint32_t key = static_cast<uint32_t>(found - regroupKeys.begin());
            if (found == regroupKeys.end()) regroupKeys.push_back(run);
            for (uint32_t q = run.firstQuad; q < run.firstQuad + run.quadCount; ++q) regroup.Add(key, ScreenBox(q, toScreen));
        }
        const std::vector<OverlapBatcher::Batch>& batches = regroup.Batches();
        if (batches.size() + from >= runs.size()) return;   // nothing to gather
        // The region's quads are the stream's last ones, in run order: Order() numbers them from its start.
        const uint32_t firstQuad = runs[from].firstQuad;
        regroupScratch.assign(stream.begin() + static_cast<std::ptrdiff_t>(firstQuad) * 4, stream.end());
        const std::vector<uint32_t>& order = regroup.Order();
        runs.resize(from);
        uint32_t quad = firstQuad;
        for (const OverlapBatcher::Batch& b : batches) {
            StreamRun run = regroupKeys[b.key];
            run.firstQuad = quad;
            run.quadCount = b.count;
            runs.push_back(run);
            for (uint32_t i = b.first; i < b.first + b.count; ++i, ++quad)
                std::copy_n(regroupScratch.begin() + static_cast<std::ptrdiff_t>(order[i]) * 4, 4,
                            stream.begin() + static_cast<std::ptrdiff_t>(quad) * 4);
        }
    }

    void SetBlend(BlendMode mode) {
        if (mode == BlendMode::Opaque) {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        if (mode == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    bool Batchable(const DrawItem& d) const {
        return d.mesh->vertices.size() <= MaxBatchedVertices && TextureLayers::Fits(d.texture);
    }

    // Places a batched item's vertices in the world and appends them and its triangles.
    void AppendBatched(const DrawItem& d, float layer) {
        Mat4 model;
        std::memcpy(&model[0][0], d.instance.model, sizeof d.instance.model);
        const glm::mat3 turn(model);
        const uint32_t base = static_cast<uint32_t>(batchVertices.size());
        const float* c = d.instance.color;
        for (const MeshVertex& v : d.mesh->vertices) {
            const Vec4 p = model * Vec4(v.position, 1.0f);
            const Vec3 n = turn * v.normal;
            batchVertices.push_back(BatchVertex{p.x, p.y, p.z, n.x, n.y, n.z, v.uv.x, v.uv.y, c[0], c[1], c[2], c[3], layer});
        }
        for (uint32_t i : d.mesh->indices) batchIndices.push_back(base + i);
    }

    // Splits the sorted items into draw calls: a batched item joins the call before it when that
    // call is batched, samples the same array texture and looks alike; an instanced item joins
    // an instanced call of the same mesh, texture and look.
    void BuildSegments(std::vector<DrawItem>& items) {
        instances.clear();
        batchVertices.clear();
        batchIndices.clear();
        segments.clear();
        if (BatchProgram()) {
            // Every layer first: a full array grows and must then be filled again before drawing.
            for (DrawItem& d : items) d.layer = Batchable(d) ? layers.Reserve(d.texture, frame) : -1;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DrawItem& d = items[i];
            Segment* last = segments.empty() ? nullptr : &segments.back();
            if (d.layer >= 0) {
                bool uploaded = false;
                const TextureLayers::Place place = layers.Upload(d.layer, d.texture, uploaded);
                stats.textureUploads += uploaded;
                const uint32_t firstIndex = static_cast<uint32_t>(batchIndices.size());
                AppendBatched(d, place.layer);
                const uint32_t count = static_cast<uint32_t>(batchIndices.size()) - firstIndex;
                if (last && last->batched && last->arrayTexture == place.texture && SameLook(*items[last->item].material, *d.material)) {
                    last->count += count;
                    last->plain = last->plain && !d.texture;
                } else {
                    segments.push_back(Segment{true, firstIndex, count, i, place.texture, !d.texture});
                }
            } else {
                if (last && !last->batched && SameBatch(items[last->item], d))
                    ++last->count;
                else
                    segments.push_back(Segment{false, static_cast<uint32_t>(instances.size()), 1, i, 0, !d.texture});
                instances.push_back(d.instance);
            }
        }
    }

    void DrawMeshItems(std::vector<DrawItem>& items, const Mat4& viewProj, bool blendedPass) {
        if (items.empty()) return;
        BuildSegments(items);
        if (!instances.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            std::size_t bytes = instances.size() * sizeof(InstanceData);
            if (bytes > instanceCapacity) {
                instanceCapacity = std::max(bytes, instanceCapacity * 2);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
        }
        if (!batchVertices.empty()) {
            UploadBatch();
        }

        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(blendedPass ? GL_FALSE : GL_TRUE);
        GLuint bound = 0;
        for (const Segment& seg : segments) {
            const DrawItem& d = items[seg.item];
            const Material& m = *d.material;
            const MeshProgram& program = seg.batched ? (seg.plain ? batchPlainProg : batchProg) : (seg.plain ? meshPlainProg : meshProg);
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
                glBindVertexArray(batchVao);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(seg.count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::size_t>(seg.first) * sizeof(uint32_t)));
                stats.triangles += static_cast<int>(seg.count / 3);
            } else {
                GpuMesh* g = MeshFor(*d.mesh);
                glBindTexture(GL_TEXTURE_2D, TextureFor(d.texture));
                glUniform1f(program.lit, m.lit ? 1.0f : 0.0f);
                glUniform3f(program.emission, m.emission.r, m.emission.g, m.emission.b);
                glBindVertexArray(g->vao);
                glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
                std::size_t base = static_cast<std::size_t>(seg.first) * sizeof(InstanceData);
                for (int col = 0; col < 4; ++col)
                    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                          reinterpret_cast<void*>(base + sizeof(float) * 4 * col));
                glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
                glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(seg.count));
                stats.triangles += g->indexCount / 3 * static_cast<int>(seg.count);
            }
            ++stats.drawCalls;
        }
        stats.instances += static_cast<int>(items.size());
        glDepthMask(GL_TRUE);
    }

    void DrawRuns(std::size_t from, std::size_t to, const Mat4& viewProj, const Mat4& screenProj) {
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(streamVao);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        StreamSpace bound = StreamSpace::Clip;
        GLuint boundProgram = 0;
        for (std::size_t i = from; i < to; ++i) {
            const StreamRun& r = runs[i];
            if (r.quadCount == 0) continue;
            // A run of plain colour (no texture: the gradient, fills, dimmers) reads none; one of
            // pictures alone skips the glyphs' outlining.
            const GLuint program = !r.texture ? spritePlainProgram : r.glyphs ? spriteProgram : spriteImageProgram;
            if (program != boundProgram || r.space != bound) {
                if (program != boundProgram) {
                    glUseProgram(program);
                    if (program == spriteProgram) glUniform1i(spriteTexture, 0);
                    if (program == spriteImageProgram) glUniform1i(spriteImageTexture, 0);
                }
                Mat4 identity(1.0f);
                const Mat4& m = r.space == StreamSpace::World ? viewProj : (r.space == StreamSpace::Screen ? screenProj : identity);
                const GLint viewProjAt = program == spriteProgram ? spriteViewProj : program == spriteImageProgram ? spriteImageViewProj : spritePlainViewProj;
                glUniformMatrix4fv(viewProjAt, 1, GL_FALSE, &m[0][0]);
                bound = r.space;
                boundProgram = program;
            }
            if (r.depthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            SetBlend(r.blend);
            glBindTexture(GL_TEXTURE_2D, TextureFor(r.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(r.firstQuad) * 6 * sizeof(uint32_t)));
            stats.triangles += static_cast<int>(r.quadCount * 2);
            ++stats.drawCalls;
        }
        glDepthMask(GL_TRUE);
    }

    // The batched meshes' vertices and indices, gathered on the CPU, into their buffers.
    void UploadBatch() {
        glBindVertexArray(batchVao);
        glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices.size() * sizeof(BatchVertex)), batchVertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndices.size() * sizeof(uint32_t)), batchIndices.data(),
                     GL_STREAM_DRAW);
    }

    // A software GL (Mesa's) compiles a variant of a program the first time it draws with a new
    // blend, depth test, face culling or kind of texture, allocating as it does: one tiny
    // triangle in each state the renderer uses, drawn before a frame and cleared, so that play
    // never waits for one.
    void WarmUp() {
        warmUpPending = false;
        const int uploads = stats.textureUploads;   // the frame's own count stays the frame's
        auto image = [](int w, int h) {
            auto i = std::make_shared<Image>(w, h, Rgba8{255, 255, 255, 255});
            return i;
        };
        // One-level white, mipmapped power-of-two and not, and the array textures' kinds.
        const std::shared_ptr<Image> kinds[] = {nullptr, image(4, 4), image(6, 10), image(64, 32), image(58, 58)};
        const BlendMode blends[] = {BlendMode::Opaque, BlendMode::Transparent, BlendMode::Additive};
        const Mat4 identity(1.0f);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_SCISSOR_TEST);

        // Streamed quads: every blend, with and without the depth test (LESS and LEQUAL).
        const Color white = Color::White();
        const SpriteVertex quad[4] = {V({-1.0f, -1.0f, 0.5f}, {0, 0}, white), V({-0.999f, -1.0f, 0.5f}, {1, 0}, white),
                                      V({-0.999f, -0.999f, 0.5f}, {1, 1}, white), V({-1.0f, -0.999f, 0.5f}, {0, 1}, white)};
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        glUseProgram(spritePlainProgram);
        glUniformMatrix4fv(spritePlainViewProj, 1, GL_FALSE, &identity[0][0]);
        glUseProgram(spriteImageProgram);
        glUniform1i(spriteImageTexture, 0);
        glUniformMatrix4fv(spriteImageViewProj, 1, GL_FALSE, &identity[0][0]);
        glUseProgram(spriteProgram);
        glUniform1i(spriteTexture, 0);
        glUniformMatrix4fv(spriteViewProj, 1, GL_FALSE, &identity[0][0]);
        glBindVertexArray(streamVao);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        // White (no texture) goes with the plain programs too, and a texture with the pictures'
        // program, as play draws them.
        for (const auto& kind : kinds)
            for (int variant = 0; variant < 2; ++variant)
            for (BlendMode blend : blends)
                for (int depth = 0; depth < 3; ++depth) {
                    glUseProgram(variant == 0 ? spriteProgram : kind ? spriteImageProgram : spritePlainProgram);
                    if (depth == 0) glDisable(GL_DEPTH_TEST);
                    else glEnable(GL_DEPTH_TEST);
                    glDepthFunc(depth == 2 ? GL_LEQUAL : GL_LESS);
                    SetBlend(blend);
                    glBindTexture(GL_TEXTURE_2D, TextureFor(kind.get()));
                    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
                }
        glDepthFunc(GL_LESS);
        glEnable(GL_DEPTH_TEST);

        // Meshes, instanced and batched: every blend, culled and double-sided.
        static const MeshPtr mesh = Shapes::Quad(Vec2(0.001f));
        const Mat4 model = glm::translate(Mat4(1.0f), Vec3(-0.999f, -0.999f, 0.5f));
        InstanceData instance{};
        std::memcpy(instance.model, &model[0][0], sizeof instance.model);
        instance.color[0] = instance.color[1] = instance.color[2] = instance.color[3] = 1.0f;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        if (instanceCapacity < sizeof instance) {
            instanceCapacity = 512 * sizeof(InstanceData);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof instance, &instance);
        GpuMesh* g = MeshFor(*mesh);
        const bool batched = BatchProgram();
        batchVertices.clear();
        batchIndices.clear();
        DrawItem item{};
        item.mesh = mesh.get();
        item.instance = instance;
        AppendBatched(item, 0.0f);
        if (batched) {
            UploadBatch();
        }
        for (const auto& kind : kinds)
            for (int plain = 0; plain < (kind ? 1 : 2); ++plain)
            for (BlendMode blend : blends)
                for (int cull = 0; cull < 2; ++cull) {
                    if (cull) glEnable(GL_CULL_FACE);
                    else glDisable(GL_CULL_FACE);
                    glDepthMask(blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
                    SetBlend(blend);
                    const MeshProgram& instanced = plain ? meshPlainProg : meshProg;
                    glUseProgram(instanced.id);
                    glUniformMatrix4fv(instanced.viewProj, 1, GL_FALSE, &identity[0][0]);
                    glUniform1i(instanced.texture, 0);
                    glBindTexture(GL_TEXTURE_2D, TextureFor(kind.get()));
                    glBindVertexArray(g->vao);
                    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
                    for (int col = 0; col < 4; ++col)
                        glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                              reinterpret_cast<void*>(sizeof(float) * 4 * col));
                    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                          reinterpret_cast<void*>(offsetof(InstanceData, color)));
                    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, 1);
                    if (!batched || !TextureLayers::Fits(kind.get())) continue;
                    const int handle = layers.Reserve(kind.get(), frame);
                    if (handle < 0) continue;
                    bool uploaded = false;
                    const TextureLayers::Place place = layers.Upload(handle, kind.get(), uploaded);
                    const MeshProgram& batch = plain ? batchPlainProg : batchProg;
                    glUseProgram(batch.id);
                    glUniformMatrix4fv(batch.viewProj, 1, GL_FALSE, &identity[0][0]);
                    glUniform1i(batch.texture, 0);
                    glBindTexture(GL_TEXTURE_2D_ARRAY, place.texture);
                    glBindVertexArray(batchVao);
                    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIndices.size()), GL_UNSIGNED_INT, nullptr);
                }
        batchVertices.clear();
        batchIndices.clear();
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        stats.textureUploads = uploads;
        // What it drew goes with the clear below.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void Frame() {
        ++frame;
        stats = RenderStats{};
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glFrontFace(GL_CW);   // the view flips handedness: outward faces wind clockwise on screen
        glCullFace(GL_BACK);
        if (warmUpPending) WarmUp();
        if (paintAhead && Image::AnyPending()) {
            // A few milliseconds of each frame until none waits: a scene's pictures all at once
            // would hold one frame for a tenth of a second. What this frame draws and is still
            // unpainted is painted as it is drawn.
            const auto until = std::chrono::steady_clock::now() + PaintAheadPerFrame;
            Image::PaintSomePending([&] { return std::chrono::steady_clock::now() < until; });
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        Camera* camera = Camera::Main();
        Color bg = camera ? camera->background : Color::Black();
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
#if defined(__EMSCRIPTEN__)
        glClearDepthf(1.0f);   // GLES 3 / WebGL 2 has only the float form
#else
        glClearDepthf(1.0f);   // the float form exists in GL 4.1+ and GLES 3 alike
#endif
        // The gradient covers every pixel: with it only the depth needs clearing.
        const bool gradient = camera && camera->clearMode == ClearMode::VerticalGradient;
        glClear(gradient ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));

        stream.clear();
        runs.clear();
        barrier = 0;
        Mat4 viewProj(1.0f), screenProj(1.0f);
        std::size_t sceneRunsEnd = 0, backgroundRuns = 0, shadowEnd = 0;
        bool covered = false;
        const uint32_t firstShown = FirstShownInterfaceQuad(covered);
        if (covered) camera = nullptr;   // the interface hides the scene: it is left out
        if (camera) {
            float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
            viewProj = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
            if (camera->clearMode == ClearMode::VerticalGradient) {
                // At the far plane, drawn after the opaque meshes with the depth test: it fills
                // only the pixels they left empty instead of the whole screen under them.
                BeginRun(nullptr, BlendMode::Opaque, StreamSpace::Clip, true);
                Color top = camera->gradientTop, bottom = camera->gradientBottom;
                Quad(V({-1, -1, 1}, {0, 0}, bottom), V({1, -1, 1}, {1, 0}, bottom), V({1, 1, 1}, {1, 1}, top),
                     V({-1, 1, 1}, {0, 1}, top));
            }
            backgroundRuns = barrier = runs.size();
            CollectMeshes(*camera, viewProj);
            CollectShadows(*camera);
            if (runs.size() > backgroundRuns && runs.back().quadCount == 0) runs.pop_back();
            shadowEnd = barrier = runs.size();
            CollectParticles(*camera);
            CollectTrails(*camera);
            RegroupRuns(shadowEnd, &viewProj);
            sceneRunsEnd = barrier = runs.size();
        }
        CollectInterface(screenProj, firstShown);
        RegroupRuns(sceneRunsEnd, nullptr);
        for (ParticleEffect* e : render_registry::List<ParticleEffect>()) stats.particles += e->LiveCount();

        if (!stream.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.size() * sizeof(SpriteVertex)), stream.data(), GL_STREAM_DRAW);
        }
        if (camera) {
            Light* light = Light::Active();
            Vec3 dir = light ? light->Owner().Forward() : glm::normalize(Vec3(0.35f, -1.0f, 0.6f));
            Color lc = light ? light->color : Color::Hex(0xFFF4E0);
            float intensity = light ? light->intensity : 1.0f;
            Color amb = light ? light->ambient : Color(0.45f, 0.47f, 0.52f, 1.0f);
            lightDir = dir;
            lightColor = Vec3(lc.r * intensity, lc.g * intensity, lc.b * intensity);
            ambient = Vec3(amb.r, amb.g, amb.b);
            meshProg.SetLight(lightDir, lightColor, ambient);
            meshPlainProg.SetLight(lightDir, lightColor, ambient);
            if (batchProg.id) SetBatchLight();
            DrawMeshItems(opaque, viewProj, false);
            glDepthFunc(GL_LEQUAL);   // the gradient lies on the cleared depth, 1
            DrawRuns(0, backgroundRuns, viewProj, screenProj);
            glDepthFunc(GL_LESS);
            // Shadows lie on the floor under everything blended.
            DrawRuns(backgroundRuns, shadowEnd, viewProj, screenProj);
            DrawMeshItems(blended, viewProj, true);
            DrawRuns(shadowEnd, sceneRunsEnd, viewProj, screenProj);
        }
        DrawRuns(sceneRunsEnd, runs.size(), viewProj, screenProj);
        glBindVertexArray(0);
        Evict();
    }
};

RenderSystem::RenderSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::Initialize(std::string& error) {
    Impl& s = *impl_;
    if (s.ready) return true;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no current GL context";
        Log::Line("renderer: %s", error.c_str());
        return false;
    }
    s.gles = std::strstr(version, "OpenGL ES") != nullptr;
    const std::string prefix = s.ShaderPrefix();
    const std::string plain = prefix + PlainDefine;
    const bool built = s.meshProg.Link(prefix, shaders::MeshVertex, shaders::MeshFragment, error) &&
                       s.meshPlainProg.Link(plain, shaders::MeshVertex, shaders::MeshFragment, error) &&
                       (s.spriteProgram = Link(prefix, shaders::SpriteVertex, shaders::SpriteFragment, error)) != 0 &&
                       (s.spritePlainProgram = Link(plain, shaders::SpriteVertex, shaders::SpriteFragment, error)) != 0 &&
                       (s.spriteImageProgram = Link(prefix + ImageDefine, shaders::SpriteVertex, shaders::SpriteFragment, error)) != 0;
    if (!built) {
        s.meshProg.Delete();
        s.meshPlainProg.Delete();
        for (GLuint* p : {&s.spriteProgram, &s.spritePlainProgram})
            if (*p) glDeleteProgram(*p);
        s.spriteProgram = s.spritePlainProgram = 0;
        Log::Line("renderer: %s", error.c_str());
        return false;
    }
    s.spriteViewProj = glGetUniformLocation(s.spriteProgram, "uViewProj");
    s.spriteTexture = glGetUniformLocation(s.spriteProgram, "uTexture");
    s.spritePlainViewProj = glGetUniformLocation(s.spritePlainProgram, "uViewProj");
    s.spriteImageViewProj = glGetUniformLocation(s.spriteImageProgram, "uViewProj");
    s.spriteImageTexture = glGetUniformLocation(s.spriteImageProgram, "uTexture");

    glGenBuffers(1, &s.instanceVbo);
    glGenVertexArrays(1, &s.streamVao);
    glGenBuffers(1, &s.streamVbo);
    glGenBuffers(1, &s.quadIbo);
    glBindVertexArray(s.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, outR)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, outlineWidth)));
    std::vector<uint32_t> quadIndices;
    quadIndices.reserve(static_cast<std::size_t>(MaxStreamQuads) * 6);
    for (uint32_t q = 0; q < static_cast<uint32_t>(MaxStreamQuads); ++q)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) quadIndices.push_back(q * 4 + k);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint32_t)), quadIndices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    glGenTextures(1, &s.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    s.softSpot = Textures::SoftSpot(64);
    s.stream.reserve(4096);
    s.runs.reserve(256);
    s.opaque.reserve(512);
    s.blended.reserve(128);
    s.instances.reserve(512);
    s.batchVertices.reserve(4096);
    s.batchIndices.reserve(8192);
    s.segments.reserve(128);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up the renderer";
        Log::Line("renderer: %s", error.c_str());
        return false;
    }
    s.ready = true;
    return true;
}

bool RenderSystem::IsReady() const { return impl_->ready; }

std::string RenderSystem::ContextDescription() const {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(v ? v : "no context") + ", " + (r ? r : "unknown renderer");
}

void RenderSystem::Shutdown() {
    Impl& s = *impl_;
    if (!s.ready) return;
    for (auto& [id, g] : s.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [id, g] : s.textures) glDeleteTextures(1, &g.texture);
    s.meshes.clear();
    s.textures.clear();
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteBuffers(1, &s.streamVbo);
    glDeleteBuffers(1, &s.quadIbo);
    glDeleteVertexArrays(1, &s.streamVao);
    glDeleteTextures(1, &s.whiteTexture);
    s.meshProg.Delete();
    s.meshPlainProg.Delete();
    glDeleteProgram(s.spriteProgram);
    glDeleteProgram(s.spritePlainProgram);
    glDeleteProgram(s.spriteImageProgram);
    s.spriteProgram = s.spritePlainProgram = s.spriteImageProgram = 0;
    if (s.batchProg.id) {
        s.batchProg.Delete();
        s.batchPlainProg.Delete();
        glDeleteVertexArrays(1, &s.batchVao);
        glDeleteBuffers(1, &s.batchVbo);
        glDeleteBuffers(1, &s.batchIbo);
    }
    s.batchVao = s.batchVbo = s.batchIbo = 0;
    s.batchFailed = false;
    s.layers.Clear();
    s.instanceCapacity = 0;
    s.ready = false;
}

void RenderSystem::SetTarget(int width, int height, uint32_t framebuffer) {
    impl_->width = std::max(width, 1);
    impl_->height = std::max(height, 1);
    impl_->framebuffer = framebuffer;
}

void RenderSystem::Render() {
    if (impl_->ready) impl_->Frame();
}

void RenderSystem::WarmUpStates() { impl_->warmUpPending = true; }
void RenderSystem::PaintImagesAhead() { impl_->paintAhead = true; }

void RenderSystem::Finish() {
    if (impl_->ready) glFinish();
}

bool RenderSystem::ReadPixels(Image& out) const {
    const Impl& s = *impl_;
    if (!s.ready) return false;
    out.Resize(s.width, s.height, Rgba8{0, 0, 0, 0});
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    out.MarkChanged();
    return glGetError() == GL_NO_ERROR;
}

RenderSettings& RenderSystem::Settings() { return impl_->settings; }
const RenderStats& RenderSystem::LastFrameStats() const { return impl_->stats; }

}  // namespace eng
