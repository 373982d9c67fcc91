// Vibration patterns per haptic kind: milliseconds on, off, on... Impacts are single pulses
// scaled by weight; notifications are short rhythms the thumb can tell apart.
#include "engine/platform/web/VibrationHaptics.h"

#include <array>
#include <cstdint>

#include <emscripten.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct Pattern {
    std::array<int32_t, 5> steps;
    int32_t count;
};

constexpr std::array<Pattern, HapticKindCount> Patterns = {{
    {{8}, 1},                    // Selection
    {{14, 60, 24}, 3},           // Success
    {{24, 80, 24}, 3},           // Warning
    {{36, 50, 36, 50, 36}, 5},   // Failure
    {{12}, 1},                   // LightImpact
    {{22}, 1},                   // MediumImpact
    {{40}, 1},                   // HeavyImpact
    {{16}, 1},                   // RigidImpact
    {{30}, 1},                   // SoftImpact
    {{0}, 0},                    // None
}};

EM_JS(int, PfHasVibrate, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});

// The browser may refuse (no user gesture yet); that is not an error.
EM_JS(void, PfVibrate, (const int32_t* steps, int count), {
    var pattern = [];
    for (var i = 0; i < count; i++) pattern.push(HEAP32[(steps >> 2) + i]);
    try {
        navigator.vibrate(pattern.length === 1 ? pattern[0] : pattern);
    } catch (e) {
    }
});

}  // namespace

VibrationHaptics::VibrationHaptics() : available_(PfHasVibrate() != 0) {}

void VibrationHaptics::Prepare() {
    available_ = PfHasVibrate() != 0;
    if (!available_) Log::Line("haptics: this browser has no vibration API; haptics are off");
}

void VibrationHaptics::Play(HapticKind kind) {
    auto index = static_cast<int32_t>(kind);
    if (index < 0 || index >= HapticKindCount) {
        Log::Line("haptics: unknown kind %d ignored", index);
        return;
    }
    const Pattern& pattern = Patterns[static_cast<std::size_t>(index)];
    if (!available_ || pattern.count == 0) return;
    PfVibrate(pattern.steps.data(), pattern.count);
    ++played_;
}

}  // namespace eng
