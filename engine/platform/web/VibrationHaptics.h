// The web build's haptics: a short vibration pattern per kind through the browser's vibration
// API, and nothing at all where the browser has none (desktop Safari, iOS).
#pragma once

#include "engine/core/Haptics.h"

namespace eng {

class VibrationHaptics final : public Haptics {
public:
    VibrationHaptics();
    void Prepare() override;
    void Play(HapticKind kind) override;
    bool Available() const { return available_; }
    // Pulses handed to the browser (kinds with a pattern, while vibration is available).
    int Played() const { return played_; }

private:
    bool available_ = false;
    int played_ = 0;
};

}  // namespace eng
