// The device's haptic engine as the game sees it: prepare, release, play one of ten kinds.
// Back-ends: counting (desktop, headless), the browser's vibration API (web).
#pragma once

#include <array>
#include <cstdint>

namespace eng {

// The haptics library's own list of kinds; the game passes its values through unchanged.
enum class HapticKind : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};
constexpr int HapticKindCount = 10;
const char* HapticKindName(HapticKind kind);

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Prepare() {}
    virtual void Release() {}
    // Plays one pulse. A kind outside the list is ignored with a log line.
    virtual void Play(HapticKind kind) = 0;
};

// Counts pulses by kind (and logs them with --verbose): the desktop and headless back-end,
// and the recording back-end of tests.
class CountingHaptics : public Haptics {
public:
    void Prepare() override { prepared_ = true; }
    void Release() override { prepared_ = false; }
    void Play(HapticKind kind) override;
    int Count(HapticKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    int Total() const;
    bool IsPrepared() const { return prepared_; }
    void Reset() { counts_ = {}; }

private:
    std::array<int, HapticKindCount> counts_{};
    bool prepared_ = false;
};

}  // namespace eng
