/*
 * Carries the browser's reduced-motion answer into the engine: the page script asks once at the
 * start and again on each change, and hands 1 or 0 to the exported C function, which logs and
 * stores it.
 */
#include "engine/platform/web/ReducedMotion.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/core/MotionPreference.h"

extern "C" EMSCRIPTEN_KEEPALIVE void pf_set_reduced_motion(int reduced) {
    // Tested before the new value is stored, so a repeated 1 adds no second line.
    if (reduced != 0 && !eng::ReducedMotion()) eng::Log::Line("web: the system asks for reduced motion; the camera shakes less");
    eng::SetReducedMotion(reduced != 0);
}

namespace eng {

EM_JS(void, PfFollowReducedMotion, (), {
    if (typeof matchMedia !== "function") return;
    var query = matchMedia("(prefers-reduced-motion: reduce)");
    var apply = function () { Module._pf_set_reduced_motion(query.matches ? 1 : 0); };
    apply();
    if (query.addEventListener) query.addEventListener("change", apply);
});

void FollowReducedMotionSetting() { PfFollowReducedMotion(); }

}  // namespace eng
