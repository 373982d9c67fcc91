// The renderer: the frame's passes in order. Clear (or the gradient's depth only); the opaque
// meshes; the background gradient where they left pixels empty; blob shadows; blended meshes
// back to front; particles and trails; then the interface's draw list on top. Its parts: the
// programs and their variants (RenderPrograms), the GPU copies of meshes and textures
// (GpuCache), the mesh batcher (MeshBatcher), the stream of quads placed on the CPU
// (QuadStream, filled by SceneQuads and InterfaceQuads) and the warm-up of every drawing
// state (StateWarmUp).
#include "engine/render/RenderSystem.h"

#include <chrono>
#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/GpuCache.h"
#include "engine/render/InterfaceQuads.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/QuadStream.h"
#include "engine/render/RenderPrograms.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SceneQuads.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/StateWarmUp.h"
#include "engine/render/Textures.h"

namespace eng {
namespace {

// How long a frame may spend painting deferred pictures ahead of their first use.
constexpr std::chrono::milliseconds PaintAheadPerFrame{6};
// How long a frame may spend warming drawing states up: with the game's step and its own
// drawing (about 5 to 10 ms in software) it stays near a 60-a-second frame, and the warm-up
// (some 60 variants without Mesa's shader cache) is done within the first second.
constexpr double WarmUpBudgetMs = 6.0;

}  // namespace

struct RenderSystem::Impl {
    Engine& engine;
    bool ready = false;
    int width = 1, height = 1;
    GLuint framebuffer = 0;
    uint64_t frame = 0;
    RenderSettings settings;
    RenderStats stats;
    RenderPrograms programs;
    GpuCache cache;
    MeshBatcher meshes;
    QuadStream quads;
    std::shared_ptr<Image> softSpot;   // blob shadows, and particles without a texture
    bool paintAhead = false;      // PaintImagesAhead asked for it
    StateWarmUp warmUp;
    uint64_t warmUpAfter = 0;     // WarmUpStates asked for it: the frames past this one warm the states up

    explicit Impl(Engine& e) : engine(e) {}

    // The active light (or the default sun) into every mesh program.
    void Light() {
        eng::Light* light = eng::Light::Active();
        Vec3 dir = light ? light->Owner().Forward() : glm::normalize(Vec3(0.35f, -1.0f, 0.6f));
        Color lc = light ? light->color : Color::Hex(0xFFF4E0);
        float intensity = light ? light->intensity : 1.0f;
        Color amb = light ? light->ambient : Color(0.45f, 0.47f, 0.52f, 1.0f);
        programs.SetLight(dir, Vec3(lc.r * intensity, lc.g * intensity, lc.b * intensity), Vec3(amb.r, amb.g, amb.b));
    }

    // Colour and depth, or depth alone where the gradient will cover every pixel.
    void Clear(const Camera* camera) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        Color bg = camera ? camera->background : Color::Black();
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClearDepthf(1.0f);   // the float form exists in GL 4.1+ and GLES 3 alike
        const bool gradient = camera && camera->clearMode == ClearMode::VerticalGradient;
        glClear(gradient ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    }

    // At the far plane, drawn after the opaque meshes with the depth test: it fills only the
    // pixels they left empty instead of the whole screen under them.
    void StreamGradient(const Camera& camera) {
        if (camera.clearMode != ClearMode::VerticalGradient) return;
        quads.BeginRun(nullptr, BlendMode::Opaque, StreamSpace::Clip, true);
        Color top = camera.gradientTop, bottom = camera.gradientBottom;
        quads.Quad(QuadStream::V({-1, -1, 1}, {0, 0}, bottom), QuadStream::V({1, -1, 1}, {1, 0}, bottom),
                   QuadStream::V({1, 1, 1}, {1, 1}, top), QuadStream::V({-1, 1, 1}, {0, 1}, top));
    }

    void Frame() {
        ++frame;
        stats = RenderStats{};
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glFrontFace(GL_CW);   // the view flips handedness: outward faces wind clockwise on screen
        glCullFace(GL_BACK);
        if (warmUpAfter && frame > warmUpAfter) {
            const WarmUpParts parts{programs, cache, meshes, quads};
            if (warmUpAfter + 1 == frame) warmUp.Start(parts);
            if (warmUp.Steps(parts, frame, WarmUpBudgetMs)) warmUpAfter = 0;
        }
        if (paintAhead && Image::AnyPending()) {
            // A few milliseconds of each frame until none waits: a scene's pictures all at once
            // would hold one frame for a tenth of a second. What this frame draws and is still
            // unpainted is painted as it is drawn.
            const auto until = std::chrono::steady_clock::now() + PaintAheadPerFrame;
            Image::PaintSomePending([&] { return std::chrono::steady_clock::now() < until; });
        }
        Camera* camera = Camera::Main();
        Clear(camera);

        // What is drawn, gathered first: the interface may hide the whole scene.
        ScreenOverlay* overlay = engine.Find<ScreenOverlay>();
        bool covered = false;
        const uint32_t firstShown = FirstShownInterfaceQuad(overlay, covered);
        if (covered) camera = nullptr;
        quads.Clear();
        Mat4 viewProj(1.0f), screenProj(1.0f);
        std::size_t backgroundEnd = 0, shadowEnd = 0, sceneEnd = 0;
        if (camera) {
            const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
            viewProj = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
            StreamGradient(*camera);
            backgroundEnd = quads.Close();
            meshes.Collect(*camera, viewProj, stats.culled);
            StreamShadows(quads, settings, softSpot.get());
            quads.DropEmptyLast();
            shadowEnd = quads.Close();
            StreamParticles(quads, *camera, softSpot.get());
            StreamTrails(quads, *camera, engine.Time().time);
            quads.Regroup(shadowEnd, &viewProj);
            sceneEnd = quads.Close();
        }
        StreamInterface(quads, overlay, firstShown, width, height, screenProj, stats.uiQuads);
        quads.Regroup(sceneEnd, nullptr);
        for (ParticleEffect* e : render_registry::List<ParticleEffect>()) stats.particles += e->LiveCount();
        quads.Upload();

        // Drawn in order.
        if (camera) {
            Light();
            meshes.Draw(meshes.Opaque(), viewProj, false, programs, cache, frame, stats);
            glDepthFunc(GL_LEQUAL);   // the gradient lies on the cleared depth, 1
            quads.Draw(0, backgroundEnd, viewProj, screenProj, programs, cache, frame, stats);
            glDepthFunc(GL_LESS);
            // Shadows lie on the floor under everything blended.
            quads.Draw(backgroundEnd, shadowEnd, viewProj, screenProj, programs, cache, frame, stats);
            meshes.Draw(meshes.Blended(), viewProj, true, programs, cache, frame, stats);
            quads.Draw(shadowEnd, sceneEnd, viewProj, screenProj, programs, cache, frame, stats);
        }
        quads.Draw(sceneEnd, quads.RunCount(), viewProj, screenProj, programs, cache, frame, stats);
        glBindVertexArray(0);
        cache.Evict(frame);
        if (frame % 120 == 0) meshes.Evict(frame, GpuCache::EvictAfterFrames);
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
    if (!s.programs.Build(std::strstr(version, "OpenGL ES") != nullptr, error)) {
        Log::Line("renderer: %s", error.c_str());
        return false;
    }
    s.meshes.Create();
    s.quads.Create();
    s.cache.Create();
    s.softSpot = Textures::SoftSpot(64);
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
    s.cache.Destroy();
    s.meshes.Destroy();
    s.quads.Destroy();
    s.programs.Delete();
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

void RenderSystem::WarmUpStates() { impl_->warmUpAfter = impl_->frame + 1; }
bool RenderSystem::WarmingUp() const { return impl_->warmUpAfter != 0; }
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
