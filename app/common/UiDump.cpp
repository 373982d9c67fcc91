// The layout dump, written from the interface's element list.
#include "app/common/UiDump.h"

#include <cmath>
#include <cstdio>

#include "app/common/Report.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

// Pixels to a tenth: enough to tell touching boxes from overlapping ones.
std::string Px(float v) {
    char buf[32];
    // The sum is done in double so that %.10g prints the short decimal: 12.34f becomes 123.4,
    // rounds to 123 and prints as 12.3.
    const double tenth = std::round(static_cast<double>(v) * 10.0) / 10.0;
    // A small negative such as -0.04 rounds to negative zero, which would print as "-0"; the
    // comparison matches it too and puts plain 0 in its place.
    std::snprintf(buf, sizeof buf, "%.10g", tenth == 0.0 ? 0.0 : tenth);
    return buf;
}

}  // namespace

std::string UiDumpJson(const eng::Engine& engine) {
    const eng::Vec2 screen = engine.Input().screenSize;
    const eng::ScreenInsets safe = eng::UiLayout::SafeInsets(screen, engine.Input().safeInsets);
    std::string json = "{\"width\": " + Px(screen.x) + ", \"height\": " + Px(screen.y) + ", \"safeArea\": [" +
                       Px(safe.left) + ", " + Px(safe.top) + ", " + Px(safe.right) + ", " + Px(safe.bottom) +
                       "], \"elements\": [";
    // Without a UiSystem the dump is still a complete object, with an empty elements array.
    const eng::UiSystem* ui = engine.Find<eng::UiSystem>();
    bool first = true;
    if (ui)
        for (const eng::UiElement& e : eng::ListUiElements(*ui)) {
            json += first ? "\n  " : ",\n  ";
            first = false;
            // Element rects have y growing upward, so max.y is the upper edge: on a screen 800
            // high, max.y 780 gives top 20.
            const float top = screen.y - e.rect.max.y;   // from the top left
            json += "{\"path\": " + JsonQuote(e.path) + ", \"kind\": \"" + eng::KindName(e.kind) +
                    "\", \"text\": " + JsonQuote(e.text) + ", \"rect\": [" + Px(e.rect.min.x) + ", " + Px(top) + ", " +
                    Px(e.rect.Width()) + ", " + Px(e.rect.Height()) + "], \"touch\": " + (e.touch ? "true" : "false") +
                    ", \"order\": " + std::to_string(e.order) + "}";
        }
    json += first ? "]}\n" : "\n]}\n";
    return json;
}

bool WriteUiDump(const eng::Engine& engine, const std::string& path, std::string& error) {
    const std::string json = UiDumpJson(engine);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool written = f && std::fwrite(json.data(), 1, json.size(), f) == json.size();
    // fclose flushes what fwrite only buffered, so a full disk may show up only here; it runs
    // after a short write too, so the handle is always released.
    if (f && std::fclose(f) != 0) written = false;
    if (!written) error = "cannot write the layout dump to " + path;
    return written;
}

}  // namespace app
