// The renderer: draws the main camera's view of the live scene (lit meshes, blob shadows,
// particles, trails) and then the interface on top, into whatever framebuffer the host has
// bound. All GL lives behind this type. Small meshes that look alike but for their mesh and
// texture share draw calls in their drawing order, so 300 notes of nine faces cost one or two,
// and what lies wholly outside the view is not drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/frame/Subsystem.h"
#include "engine/render/Image.h"

namespace eng {

class Engine;

struct RenderSettings {
    float groundHeight = 0.0f;       // world y of the floor that blob shadows lie on
    float shadowOpacity = 0.35f;     // darkness of a blob shadow's centre
    float shadowSize = 1.1f;         // blob diameter relative to the object's footprint
};

struct RenderStats {
    int drawCalls = 0;               // last frame
    int instances = 0;               // mesh instances drawn
    int culled = 0;                  // mesh renderers left out: wholly outside the camera's view
    int particles = 0;
    int uiQuads = 0;
    int triangles = 0;               // triangles sent to the GPU last frame
    int textureUploads = 0;          // textures (re)uploaded last frame
};

class RenderSystem : public Subsystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Needs a current GL 3.3 core or GLES 3.0 context. False with a message in error (and one
    // log line) when the shaders cannot be built.
    bool Initialize(std::string& error);
    bool IsReady() const;
    // A one-line description of the GL context ("4.5 (Core Profile) Mesa 22.3.6, llvmpipe").
    std::string ContextDescription() const;
    // Frees the GPU objects; call while the context is still current.
    void Shutdown();

    // Size in pixels of the framebuffer drawn into, and which one (0: the window's).
    void SetTarget(int width, int height, uint32_t framebuffer = 0);
    // The engine's frame step: draws the frame (nothing until Initialize succeeded).
    void Render() override;
    // From the frame after the next on, each frame first draws a few of the states the
    // renderer uses (within a few milliseconds, the drawing cleared), until every state has been
    // drawn once, so a driver that compiles a shader variant per state does so then, under the
    // start screen, instead of during play. The next frame (the first one shown) compiles only
    // what it draws, so it shows soon even without Mesa's shader cache. For sessions that run
    // on, not a one-frame screenshot.
    void WarmUpStates();
    // True while the warm-up asked for is not done.
    bool WarmingUp() const;
    // From now on, frames that find deferred images not painted yet paint them a few
    // milliseconds at a time (from the frame a scene is first drawn), so a long session never
    // paints in mid-play and no one frame holds them all.
    void PaintImagesAhead();
    // Waits until the GPU has finished the frames drawn so far (benchmarks time whole frames).
    void Finish();
    // Reads the drawn frame back (RGBA8, bottom row first). False when not ready.
    bool ReadPixels(Image& out) const;

    RenderSettings& Settings();
    const RenderStats& LastFrameStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
