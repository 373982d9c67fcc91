// The headless run of the game: fixed frame time, scripted touches, optional report and
// screenshot. Shared by paperfall --headless and by hosts without a display.
#pragma once

#include "app/common/AppOptions.h"

namespace app {

// Runs the game headless; returns the process exit code.
int RunHeadless(const AppOptions& options);

// Set by a renderer back-end that can draw offscreen: renders the session's current frame
// into a PNG. Returns false with a message when it cannot.
using ScreenshotFn = bool (*)(class GameSession& session, const AppOptions& options, std::string& error);
void SetScreenshotter(ScreenshotFn fn);

}  // namespace app
