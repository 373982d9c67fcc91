// Console analytics: records first, then prints the line just recorded.
#include "engine/platform/web/ConsoleAnalytics.h"

#include <emscripten.h>

namespace eng {
namespace {
EM_JS(void, PfConsoleEvent, (const char* line), { console.log("analytics: " + UTF8ToString(line)); });
}

void ConsoleAnalytics::MainMenuLoaded() {
    buffer_.MainMenuLoaded();
    PrintLast();
}
void ConsoleAnalytics::LevelStarted(int32_t level) {
    buffer_.LevelStarted(level);
    PrintLast();
}
void ConsoleAnalytics::LevelCompleted() {
    buffer_.LevelCompleted();
    PrintLast();
}
void ConsoleAnalytics::LevelFailed() {
    buffer_.LevelFailed();
    PrintLast();
}

// Runs after the buffer has recorded, so back() is the new event. UTF8ToString copies the
// characters during the call, so the pointer from c_str() need not outlive it. The empty check
// keeps back() from an empty container.
void ConsoleAnalytics::PrintLast() {
    if (!buffer_.Events().empty()) PfConsoleEvent(buffer_.Events().back().c_str());
}

}  // namespace eng
