// libFuzzer target: any bytes as a touch script. The parser must refuse or accept without a
// crash or undefined behaviour, never hold more than MaxEvents events, keep them in frame order
// with every position on the screen, and keep its error message short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

bool OnScreen(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    eng::InputScript script;
    std::string error;
    const bool parsed = script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    const auto& events = script.Events();
    Check(events.size() <= eng::InputScript::MaxEvents);
    if (!parsed) {
        Check(events.empty());
        Check(!error.empty() && error.size() < 400);
        return 0;
    }
    for (std::size_t n = 0; n < events.size(); ++n) {
        const auto& e = events[n];
        Check(e.frame >= 1);
        Check(n == 0 || events[n - 1].frame <= e.frame);
        const bool released = e.action == eng::InputScript::Action::Up && e.at.x < 0.0f;
        Check(released || (OnScreen(e.at.x) && OnScreen(e.at.y)));
    }
    return 0;
}
