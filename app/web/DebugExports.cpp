// Small functions the page's JavaScript (and the browser test) calls to look inside the
// running game: frame clock, input, where an object is drawn, a drawn pixel, settings, haptics.
#include <cstdint>

#include <emscripten.h>

#include "app/web/WebApp.h"
#include "engine/render/Camera.h"

using app::RunningWebApp;

extern "C" {

EMSCRIPTEN_KEEPALIVE double pf_debug_frame_count() {
    auto* web = RunningWebApp();
    return web ? static_cast<double>(web->session->Engine().GetTime().frameCount) : -1.0;
}

EMSCRIPTEN_KEEPALIVE double pf_debug_game_time() {
    auto* web = RunningWebApp();
    return web ? web->session->Engine().GetTime().time : -1.0;
}

EMSCRIPTEN_KEEPALIVE int pf_debug_paused() {
    auto* web = RunningWebApp();
    return web && web->host->IsPaused() ? 1 : 0;
}

// field: 0 canvas width, 1 canvas height, 2 pointer x, 3 pointer y, 4 pointer held,
// 5 touch count, 6 screen width the engine uses, 7 its screen height.
EMSCRIPTEN_KEEPALIVE double pf_debug_input(int field) {
    auto* web = RunningWebApp();
    if (!web) return -1.0;
    const eng::InputState& input = web->session->Engine().Input();
    switch (field) {
        case 0: return web->host->Width();
        case 1: return web->host->Height();
        case 2: return input.pointerPosition.x;
        case 3: return input.pointerPosition.y;
        case 4: return input.pointerHeld ? 1.0 : 0.0;
        case 5: return input.touchCount;
        case 6: return input.screenSize.x;
        case 7: return input.screenSize.y;
        default: return -1.0;
    }
}

// Where the named object is drawn, in canvas pixels (origin bottom left): axis 0 x, 1 y,
// 2 distance from the camera; -1 when there is no such object or no camera.
EMSCRIPTEN_KEEPALIVE double pf_debug_object_on_screen(const char* name, int axis) {
    auto* web = RunningWebApp();
    if (!web || axis < 0 || axis > 2) return -1.0;
    eng::SceneObject* object = web->session->Engine().FindByName(name);
    eng::Camera* camera = eng::Camera::Main();
    if (!object || !camera) return -1.0;
    eng::Vec3 p = camera->WorldToScreenPoint(object->Position());
    return p[axis];
}

// 1 when an active object of that name is in the scene (or kept across loads), else 0.
EMSCRIPTEN_KEEPALIVE int pf_debug_object_active(const char* name) {
    auto* web = RunningWebApp();
    return web && web->session->Engine().FindByName(name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void pf_debug_probe_pixel(int x, int y) {
    if (auto* web = RunningWebApp()) web->host->ProbePixel(x, y);
}

EMSCRIPTEN_KEEPALIVE double pf_debug_probed_pixel() {
    auto* web = RunningWebApp();
    return web ? static_cast<double>(web->host->ProbedPixel()) : -1.0;
}

EMSCRIPTEN_KEEPALIVE void pf_debug_set_int(const char* key, int32_t value) {
    if (auto* web = RunningWebApp()) web->session->Store().SetInt(key, value);
}

EMSCRIPTEN_KEEPALIVE int32_t pf_debug_get_int(const char* key, int32_t fallback) {
    auto* web = RunningWebApp();
    return web ? web->session->Store().GetInt(key, fallback) : fallback;
}

EMSCRIPTEN_KEEPALIVE int pf_debug_store_persistent() {
    auto* web = RunningWebApp();
    return web && web->session->Store().IsPersistent() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void pf_debug_haptic(int kind) {
    if (auto* web = RunningWebApp()) web->haptics.Play(static_cast<eng::HapticKind>(kind));
}

EMSCRIPTEN_KEEPALIVE int pf_debug_haptics_played() {
    auto* web = RunningWebApp();
    return web ? web->haptics.Played() : -1;
}

EMSCRIPTEN_KEEPALIVE int pf_debug_analytics_events() {
    auto* web = RunningWebApp();
    return web ? static_cast<int>(web->analytics.Buffer().Events().size()) : -1;
}

}  // extern "C"
