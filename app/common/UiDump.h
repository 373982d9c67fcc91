// The layout dump (--ui-dump): where every element of the interface lies on the run's last
// frame, with the screen's size and its safe area, as one JSON object. Layout and contrast
// tests read it; the page hands the same text to its browser test.
#pragma once

#include <string>

#include "engine/frame/Engine.h"

namespace app {

// {"width": W, "height": H, "safeArea": [left, top, right, bottom], "elements": [...]}: the
// safe area as insets from each edge and every rect as [x, y, w, h], in screen pixels from
// the top left; each element with its path, kind ("button", "label" or "image"), text, whether
// it takes touches and its draw order.
std::string UiDumpJson(const eng::Engine& engine);

// Writes it to path; false with a message in error when the file cannot be written.
bool WriteUiDump(const eng::Engine& engine, const std::string& path, std::string& error);

}  // namespace app
