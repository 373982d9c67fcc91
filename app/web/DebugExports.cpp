// Small functions the page's JavaScript (and the browser test) calls to look inside the
// running game: frame clock, input, where an object is drawn, a label's text, a drawn pixel,
// settings, haptics.
#include <cstdint>
#include <string>
#include <string_view>

#include <emscripten.h>

#include "app/common/UiDump.h"
#include "app/web/WebApp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/web/BrowserAudio.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

using app::RunningWebApp;

namespace {

// The object at path ("Name" or "Name/Child/..."): the first active object of that name, then
// its children; nullptr when there is none.
eng::SceneObject* FindPath(std::string_view path) {
    auto* web = RunningWebApp();
    if (!web) return nullptr;
    const std::size_t slash = path.find('/');
    eng::SceneObject* object = web->session->Engine().FindByName(path.substr(0, slash));
    if (object && slash != std::string_view::npos) object = object->FindChild(path.substr(slash + 1));
    return object && object->IsActiveInHierarchy() ? object : nullptr;
}

// Calls fn(position) for every active object with that tag drawn inside the screen, in canvas
// pixels (z the distance in front of the camera), until fn returns true.
template <class Fn>
void VisitTaggedOnScreen(const char* tag, Fn&& fn) {
    auto* web = RunningWebApp();
    eng::Camera* camera = eng::Camera::Main();
    if (!web || !camera) return;
    const eng::Engine& engine = web->session->Engine();
    const eng::Vec2 screen = engine.Input().screenSize;
    engine.VisitActiveObjects([&](eng::SceneObject& o) {
        if (!o.CompareTag(tag)) return false;
        const eng::Vec3 p = camera->WorldToScreenPoint(o.Position());
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y) return false;
        return fn(p);
    });
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double pf_debug_frame_count() {
    auto* web = RunningWebApp();
    return web ? static_cast<double>(web->session->Engine().Time().frameCount) : -1.0;
}

EMSCRIPTEN_KEEPALIVE double pf_debug_game_time() {
    auto* web = RunningWebApp();
    return web ? web->session->Engine().Time().time : -1.0;
}

// The page's audio context: "running", "suspended", "closed" or "none".
EMSCRIPTEN_KEEPALIVE const char* pf_debug_audio_state() { return eng::BrowserAudioState(); }

// How often the sound named name ("Cut", "Ring", ...) was played; -1 when there is none.
EMSCRIPTEN_KEEPALIVE int pf_debug_sound_count(const char* name) {
    auto* web = RunningWebApp();
    eng::AudioSystem* audio = web ? web->session->Engine().Find<eng::AudioSystem>() : nullptr;
    if (!audio) return -1;
    for (int id = 0; id < eng::AudioSystem::MaxSounds; ++id)
        if (audio->IsDefined(id) && audio->Name(id) == name) return audio->Count(id);
    return -1;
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

// Where the object at path (as FindPath) is drawn, in canvas pixels (origin bottom left):
// axis 0 x, 1 y, 2 distance from the camera; -1 when there is no such object or no camera.
EMSCRIPTEN_KEEPALIVE double pf_debug_object_on_screen(const char* path, int axis) {
    if (axis < 0 || axis > 2) return -1.0;
    eng::SceneObject* object = FindPath(path);
    eng::Camera* camera = eng::Camera::Main();
    if (!object || !camera) return -1.0;
    eng::Vec3 p = camera->WorldToScreenPoint(object->Position());
    return p[axis];
}

// 1 when the object at path (as FindPath) is active in the scene (or kept across loads), else 0.
EMSCRIPTEN_KEEPALIVE int pf_debug_object_active(const char* path) { return FindPath(path) ? 1 : 0; }

// How many active objects with that tag are drawn inside the screen.
EMSCRIPTEN_KEEPALIVE int pf_debug_tagged_on_screen_count(const char* tag) {
    int count = 0;
    VisitTaggedOnScreen(tag, [&](eng::Vec3) {
        ++count;
        return false;
    });
    return count;
}

// Where the index-th of those objects is drawn, as pf_debug_object_on_screen; -1 past the last.
EMSCRIPTEN_KEEPALIVE double pf_debug_tagged_on_screen(const char* tag, int index, int axis) {
    double found = -1.0;
    if (axis < 0 || axis > 2) return found;
    VisitTaggedOnScreen(tag, [&](eng::Vec3 p) {
        if (index-- > 0) return false;
        found = p[axis];
        return true;
    });
    return found;
}

// The text of the label on the object at path (as FindPath); empty when there is no such
// label. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pf_debug_label_text(const char* path) {
    static std::string text;
    text.clear();
    eng::SceneObject* object = FindPath(path);
    if (const eng::Label* label = object ? object->GetComponent<eng::Label>() : nullptr) text = label->Text();
    return text.c_str();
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

EMSCRIPTEN_KEEPALIVE void pf_debug_set_float(const char* key, float value) {
    if (auto* web = RunningWebApp()) web->session->Store().SetFloat(key, value);
}

// The world position of the object at path (as FindPath): axis 0 x, 1 y, 2 z; 0 when there is none.
EMSCRIPTEN_KEEPALIVE double pf_debug_object_position(const char* path, int axis) {
    eng::SceneObject* object = FindPath(path);
    if (!object || axis < 0 || axis > 2) return 0.0;
    return object->Position()[axis];
}

EMSCRIPTEN_KEEPALIVE int32_t pf_debug_get_int(const char* key, int32_t fallback) {
    auto* web = RunningWebApp();
    return web ? web->session->Store().GetInt(key, fallback) : fallback;
}

EMSCRIPTEN_KEEPALIVE float pf_debug_get_float(const char* key, float fallback) {
    auto* web = RunningWebApp();
    return web ? web->session->Store().GetFloat(key, fallback) : fallback;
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

// Where the interface object at path (as FindPath) is drawn: the centre of its rectangle in
// canvas pixels (origin bottom left), axis 0 x, 1 y; -1 when there is no such object.
EMSCRIPTEN_KEEPALIVE double pf_debug_ui_on_screen(const char* path, int axis) {
    if (axis < 0 || axis > 1) return -1.0;
    eng::SceneObject* object = FindPath(path);
    const eng::UiRect* rect = object ? object->GetComponent<eng::UiRect>() : nullptr;
    if (!rect) return -1.0;
    return rect->ScreenRect().Center()[axis];
}

// The layout dump of the frame drawn last (as --ui-dump writes it): the screen, its safe area
// and every interface element. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pf_debug_ui_dump() {
    static std::string json;
    auto* web = RunningWebApp();
    json = web ? app::UiDumpJson(web->session->Engine()) : std::string("{}");
    return json.c_str();
}

}  // extern "C"
