// Kind names and the counting back-end.
#include "engine/core/Haptics.h"

#include "engine/core/Log.h"

namespace eng {

// Names haptic kinds and counts the pulses played. Both functions that take a kind check its index
// first, because the enum can hold any int32_t: a kind outside 0 to 9 is named "?" and is never
// counted. Total adds up the counters of the ten kinds, None included.
const char* HapticKindName(HapticKind kind) {
    static const char* const names[HapticKindCount] = {"Selection",    "Success",     "Warning",
                                                       "Failure",      "LightImpact", "MediumImpact",
                                                       "HeavyImpact",  "RigidImpact", "SoftImpact",
                                                       "None"};
    auto index = static_cast<int32_t>(kind);
    return index >= 0 && index < HapticKindCount ? names[index] : "?";
}

void CountingHaptics::Play(HapticKind kind) {
    auto index = static_cast<int32_t>(kind);
    if (index < 0 || index >= HapticKindCount) {
        Log::Line("haptics: unknown kind %d ignored", index);
        return;
    }
    ++counts_[static_cast<std::size_t>(index)];
    if (Log::IsVerbose()) Log::Line("haptics: %s", HapticKindName(kind));
}

int CountingHaptics::Total() const {
    int total = 0;
    for (int c : counts_) total += c;
    return total;
}

}  // namespace eng
