// Browser event callbacks for touches and the mouse. Returning true from a callback makes
// Emscripten call preventDefault, which keeps the page from scrolling, zooming or sending
// the mouse events browsers make up after a touch.
#include "engine/platform/web/BrowserInput.h"

#include <emscripten/html5.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Listens to touch and mouse events on a canvas and turns them into Press, MoveTo and Release
// calls on the touch tracker. The callbacks get their BrowserInput back from the user pointer
// given at registration and call its finger and mouse methods, which convert positions through
// ToCanvas. The mouse is touch 0 and a finger is its browser id plus one, so both can share the
// tracker. ToCanvas relies on the last SetCanvasMetrics call, so the metrics must be up to date
// before events arrive.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& input = *static_cast<BrowserInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that are still down but did not change; handling those
        // would repeat presses or release the wrong finger.
        if (!t.isChanged) continue;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: input.FingerDown(t.identifier, t.targetX, t.targetY); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: input.FingerMove(t.identifier, t.targetX, t.targetY); break;
            // Touch end and touch cancel both land here, so a cancelled touch is released like a
            // lifted one.
            default: input.FingerUp(t.identifier, t.targetX, t.targetY); break;
        }
    }
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& input = *static_cast<BrowserInput*>(user);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) return EM_FALSE;
            input.MouseDown(e->targetX, e->targetY);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE: input.MouseMove(e->targetX, e->targetY); return EM_FALSE;
        default:
            if (e->button != 0) return EM_FALSE;
            input.MouseUp(e->targetX, e->targetY);
            return EM_FALSE;
    }
}

}  // namespace

BrowserInput::BrowserInput(TouchTracker& touches, std::string canvasSelector)
    : touches_(touches), canvas_(std::move(canvasSelector)) {
    const char* c = canvas_.c_str();
    EMSCRIPTEN_RESULT results[] = {
        emscripten_set_touchstart_callback(c, this, EM_FALSE, OnTouch),
        emscripten_set_touchmove_callback(c, this, EM_FALSE, OnTouch),
        emscripten_set_touchend_callback(c, this, EM_FALSE, OnTouch),
        emscripten_set_touchcancel_callback(c, this, EM_FALSE, OnTouch),
        emscripten_set_mousedown_callback(c, this, EM_FALSE, OnMouse),
        emscripten_set_mousemove_callback(c, this, EM_FALSE, OnMouse),
        emscripten_set_mouseup_callback(c, this, EM_FALSE, OnMouse),
        // A button released off the canvas reaches only the window (the page fills the
        // window, so its coordinates are the canvas's).
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse),
    };
    // Only the first failure is logged, and the listeners that did register stay active.
    for (EMSCRIPTEN_RESULT r : results)
        if (r != EMSCRIPTEN_RESULT_SUCCESS) {
            Log::Line("input: cannot listen to pointer events on %s (error %d)", c, r);
            break;
        }
}

// A null callback removes the listener. Each one was registered with this as its user pointer, so
// one left behind would call into a destroyed object.
BrowserInput::~BrowserInput() {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

void BrowserInput::SetCanvasMetrics(float heightPixels, float pixelsPerCssPixel) {
    height_ = heightPixels;
    scale_ = pixelsPerCssPixel;
}

Vec2 BrowserInput::ToCanvas(double x, double y) const {
    // With a height of 1200 and a scale of 2, (100, 50) becomes (200, 1100): y is scaled to pixels
    // first, then flipped.
    return {static_cast<float>(x) * scale_, height_ - static_cast<float>(y) * scale_};
}

// Finger ids start at 1 so that they never meet the mouse's 0 (wrapping, never overflowing,
// for the large ids some browsers use).
static int32_t FingerId(long browserId) {
    // Id 0 becomes 1. The sum is unsigned because signed overflow is undefined; 2147483647 wraps
    // to -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(browserId) + 1u);
}
void BrowserInput::FingerDown(long browserId, double x, double y) { touches_.Press(FingerId(browserId), ToCanvas(x, y)); }
void BrowserInput::FingerMove(long browserId, double x, double y) { touches_.MoveTo(FingerId(browserId), ToCanvas(x, y)); }
void BrowserInput::FingerUp(long browserId, double x, double y) { touches_.Release(FingerId(browserId), ToCanvas(x, y)); }

void BrowserInput::MouseDown(double x, double y) {
    mouseDown_ = true;
    touches_.Press(0, ToCanvas(x, y));
}
void BrowserInput::MouseMove(double x, double y) {
    if (mouseDown_) touches_.MoveTo(0, ToCanvas(x, y));
}
void BrowserInput::MouseUp(double x, double y) {
    // A release over the canvas also bubbles up to the window's listener, so it arrives twice; the
    // cleared flag drops the second. It also ignores releases of presses that began outside the
    // canvas.
    if (!mouseDown_) return;
    mouseDown_ = false;
    touches_.Release(0, ToCanvas(x, y));
}

}  // namespace eng
