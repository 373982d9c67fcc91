// A sound as the mixer plays it: mono samples in -1..1 at the engine's one sample rate.
// Clips are made in code at start-up (see Synth.h), so they live in memory, never in files.
#pragma once

#include <vector>

namespace eng {

// Every clip, the mixer and every output run at this rate (samples per second).
constexpr int AudioSampleRate = 22050;

struct SoundClip {
    std::vector<float> samples;

    float Seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(AudioSampleRate); }
    bool IsEmpty() const { return samples.empty(); }
};

}  // namespace eng
