// Tone and noise layers, written sample by sample into the clip.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Builds clips by adding layers into a buffer that starts silent. Each Add finds the samples its
// layer covers, then computes a source value per sample, shapes it with the envelope and sums it
// in. Tones and the noise filter share the same glide. Layers may add up beyond 1, so Normalize
// belongs after the last of them.
constexpr float Pi = 3.14159265358979f;
constexpr float EndFade = 0.005f;

float EnvelopeAt(const Envelope& e, float t, float length) {
    float level = e.attack > 0.0f ? std::min(1.0f, t / e.attack) : 1.0f;
    // With a decay of 0.1 s the level is down to about 0.37 a tenth of a second after the attack.
    if (e.decay > 0.0f && t > e.attack) level *= std::exp(-(t - e.attack) / e.decay);
    float left = length - t;
    if (left < EndFade) level *= std::max(0.0f, left / EndFade);
    return level;
}

float WaveAt(Wave wave, float phase) {   // phase in cycles, 0..1
    switch (wave) {
        case Wave::Sine: return std::sin(2.0f * Pi * phase);
        case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Square: return phase < 0.5f ? 0.7f : -0.7f;   // squares sound louder: tamed
        case Wave::Saw: return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

// Frequency at t of a glide from a to b over length (exponential, as the ear hears pitch).
float GlideAt(float a, float b, float t, float length) {
    // The ratio below needs positive ends; otherwise the start frequency is held.
    if (a <= 0.0f || b <= 0.0f || length <= 0.0f || a == b) return a;
    // Equal times give equal ratios: halfway from 220 to 880 Hz is 440, not 550.
    return a * std::pow(b / a, std::clamp(t / length, 0.0f, 1.0f));
}

// The span of samples a layer covers inside the clip.
struct Span {
    std::size_t first, count;
};
Span SpanOf(const SoundClip& clip, float start, float length) {
    auto first = static_cast<std::size_t>(std::max(0.0f, start) * AudioSampleRate);
    auto count = static_cast<std::size_t>(std::max(0.0f, length) * AudioSampleRate);
    // Tested before the subtraction below, which would wrap for a start past the clip's end.
    if (first >= clip.samples.size()) return {first, 0};
    return {first, std::min(count, clip.samples.size() - first)};
}

}  // namespace

SynthClip::SynthClip(float seconds) {
    clip_.samples.assign(static_cast<std::size_t>(std::max(0.0f, seconds) * AudioSampleRate), 0.0f);
}

SynthClip& SynthClip::Add(const ToneLayer& tone) {
    Span span = SpanOf(clip_, tone.start, tone.length);
    const float dt = 1.0f / AudioSampleRate;
    float phase = 0.0f;
    for (std::size_t i = 0; i < span.count; ++i) {
        float t = static_cast<float>(i) * dt;
        float hz = GlideAt(tone.fromHz, tone.toHz, t, tone.length);
        // Depth counts semitones either way, so 12 swings between half and double the frequency.
        if (tone.vibratoHz > 0.0f)
            hz *= std::pow(2.0f, tone.vibratoDepth / 12.0f * std::sin(2.0f * Pi * tone.vibratoHz * t));
        clip_.samples[span.first + i] += tone.gain * EnvelopeAt(tone.envelope, t, tone.length) * WaveAt(tone.wave, phase);
        // Phase is summed step by step, so a changing pitch bends the wave without a jump.
        phase += hz * dt;
        // Keeps the phase within the one cycle WaveAt expects.
        phase -= std::floor(phase);
    }
    return *this;
}

SynthClip& SynthClip::Add(const NoiseLayer& noise) {
    Span span = SpanOf(clip_, noise.start, noise.length);
    const float dt = 1.0f / AudioSampleRate;
    // A xorshift state of zero would stay zero, so seed 0 is played as seed 1.
    uint32_t state = noise.seed ? noise.seed : 1u;
    float low = 0.0f;
    for (std::size_t i = 0; i < span.count; ++i) {
        float t = static_cast<float>(i) * dt;
        state ^= state << 13;   // xorshift: cheap, and the same seed gives the same noise
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1.
        float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        float value = white;
        if (noise.fromHz > 0.0f) {
            float corner = GlideAt(noise.fromHz, noise.toHz > 0.0f ? noise.toHz : noise.fromHz, t, noise.length);
            // The share of the gap to the new sample closed each step: about 0.25 for a corner of
            // 1000 Hz at 22050 Hz.
            float a = 1.0f - std::exp(-2.0f * Pi * corner * dt);
            low += a * (white - low);
            value = noise.highPass ? white - low : low * 1.5f;   // the low-pass loses level: given back
        }
        clip_.samples[span.first + i] += noise.gain * EnvelopeAt(noise.envelope, t, noise.length) * value;
    }
    return *this;
}

SynthClip& SynthClip::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : clip_.samples) loudest = std::max(loudest, std::fabs(s));
    // Silence is skipped, as it would divide by zero.
    if (loudest > 0.0f)
        for (float& s : clip_.samples) s *= peak / loudest;
    return *this;
}

}  // namespace eng
