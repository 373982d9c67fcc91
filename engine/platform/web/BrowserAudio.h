// The browser's side of sound: a page may start its audio context only inside a user's
// gesture, so the first touch (or click, or key) resumes it; and its state for the page's test.
#pragma once

namespace eng {

// Listens for the first gestures on the page and resumes the suspended audio context there.
// Call once, after the OpenAL output has opened.
void ResumeAudioOnFirstTouch();
// "running", "suspended", "closed", or "none" while no context exists.
const char* BrowserAudioState();

}  // namespace eng
