// Primitives for making sounds in code: tones with a pitch glide, filtered noise, envelopes.
// A clip is the sum of its layers; the game's own sounds are composed from these in content.
#pragma once

#include <cstdint>

#include "engine/audio/SoundClip.h"

namespace eng {

enum class Wave { Sine, Triangle, Square, Saw };

// The loudness over a layer's life: a linear rise over attack seconds, then an exponential
// fall with time constant decay seconds (0 = held), and a 5 ms fade at the layer's end so
// nothing clicks.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.0f;
};

struct ToneLayer {
    float start = 0.0f;          // seconds into the clip
    float length = 0.1f;         // seconds
    float fromHz = 440.0f;       // pitch at the start; glides exponentially to toHz
    float toHz = 440.0f;
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    Envelope envelope;
    float vibratoHz = 0.0f;      // pitch wobble, with depth in semitones
    float vibratoDepth = 0.0f;
};

struct NoiseLayer {
    float start = 0.0f;
    float length = 0.1f;
    float gain = 0.5f;
    Envelope envelope;
    // A one-pole low-pass whose corner glides from fromHz to toHz; 0 leaves the noise white.
    float fromHz = 0.0f;
    float toHz = 0.0f;
    bool highPass = false;       // keep what is above the corner instead
    uint32_t seed = 1;           // the same seed gives the same noise
};

class SynthClip {
public:
    // A silent clip of seconds; layers past its end are cut off.
    explicit SynthClip(float seconds);

    SynthClip& Add(const ToneLayer& tone);
    SynthClip& Add(const NoiseLayer& noise);
    // Scales the clip so that its loudest sample is peak (a silent clip stays silent).
    SynthClip& Normalize(float peak = 0.9f);
    SoundClip Take() { return std::move(clip_); }

private:
    SoundClip clip_;
};

}  // namespace eng
