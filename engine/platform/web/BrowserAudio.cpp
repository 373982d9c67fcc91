// Emscripten's OpenAL keeps its Web Audio contexts in AL.contexts; these reach them directly.
#include "engine/platform/web/BrowserAudio.h"

#include <emscripten.h>

namespace eng {
namespace {

// Gesture listeners resume the audio contexts a browser holds suspended, and a second script
// reports the state as a number that BrowserAudioState turns into a word. Both look through
// AL.contexts afresh on each call.
EM_JS(void, PfResumeAudioOnGesture, (), {
    var events = ["touchstart", "touchend", "pointerdown", "mousedown", "keydown"];
    function resume() {
        var pending = false;
        for (var id in AL.contexts) {
            var ac = AL.contexts[id].audioCtx;
            if (ac && ac.state === "suspended" && !AL.paused) {
                ac.resume();
                pending = true;
            }
        }
        // resume() completes later, so the gesture that calls it keeps the listeners; they go at a
        // gesture that finds nothing to resume.
        if (!pending) events.forEach(function(e) { document.removeEventListener(e, resume, true); });
    }
    events.forEach(function(e) { document.addEventListener(e, resume, true); });
});

// 0 none, 1 suspended, 2 running, 3 closed.
EM_JS(int, PfAudioState, (), {
    if (typeof AL === "undefined" || !AL.contexts) return 0;
    for (var id in AL.contexts) {
        // The first entry with an audioCtx decides the result; later ones are not looked at.
        var ac = AL.contexts[id].audioCtx;
        if (!ac) continue;
        return ac.state === "running" ? 2 : ac.state === "suspended" ? 1 : 3;
    }
    return 0;
});

}  // namespace

void ResumeAudioOnFirstTouch() { PfResumeAudioOnGesture(); }

const char* BrowserAudioState() {
    switch (PfAudioState()) {
        case 1: return "suspended";
        case 2: return "running";
        case 3: return "closed";
        default: return "none";
    }
}

}  // namespace eng
