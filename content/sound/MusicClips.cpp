// Each loop is a chord progression written as note numbers, laid on a beat grid: a bass, a
// soft chord, a little tune and (in the runner) a hi-hat. Every note ends before the loop
// does, so the last bar runs into the first without a click.
#include "content/sound/MusicClips.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Synth.h"

namespace content {
namespace {

using eng::Envelope;
using eng::NoiseLayer;
using eng::SynthClip;
using eng::ToneLayer;
using eng::Wave;

// A note number (60 = middle C) as a frequency.
float Hz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

struct Groove {
    float bpm;
    int bars;                  // four beats each
    int roots[4];              // one chord per bar, by its root's note number
    bool minor[4];
    int tune[16];              // one note per beat over the first four bars (0 = rest)
    bool hats;                 // eighth-note hi-hat
    float chordDecay;          // seconds: short stabs or a held pad
};

// Puts a note on the grid, shortened so that it stops before the loop's end.
void Put(SynthClip& clip, float loopSeconds, float start, float length, float hz, Wave wave, float gain, Envelope env) {
    const float room = loopSeconds - start - 0.01f;
    if (room <= 0.0f) return;
    clip.Add(ToneLayer{start, std::min(length, room), hz, hz, wave, gain, env});
}

eng::SoundClip Make(const Groove& g) {
    const float beat = 60.0f / g.bpm;
    const float seconds = beat * 4.0f * static_cast<float>(g.bars);
    SynthClip clip(seconds);
    for (int bar = 0; bar < g.bars; ++bar) {
        const int chord = bar % 4;
        const int root = g.roots[chord];
        const int third = root + (g.minor[chord] ? 3 : 4);
        const float barStart = beat * 4.0f * static_cast<float>(bar);
        for (int b = 0; b < 4; ++b) {
            const float t = barStart + beat * static_cast<float>(b);
            // The bass on every beat, an octave jump on the off-beats of the runner.
            Put(clip, seconds, t, beat * 0.9f, Hz(root - 24), Wave::Triangle, 0.5f, Envelope{0.005f, beat * 0.5f});
            if (g.hats) {
                Put(clip, seconds, t + beat * 0.5f, beat * 0.4f, Hz(root - 12), Wave::Triangle, 0.25f,
                    Envelope{0.005f, beat * 0.2f});
                for (int h = 0; h < 2; ++h)
                    clip.Add(NoiseLayer{t + beat * 0.5f * static_cast<float>(h), 0.05f, h ? 0.14f : 0.08f,
                                        Envelope{0.001f, 0.015f}, 6000.0f, 6000.0f, true,
                                        static_cast<uint32_t>(17 + bar * 8 + b * 2 + h)});
            }
            // The chord: a stab on the off-beat, or a pad on the bar's first beat.
            const bool stab = g.chordDecay < beat;
            if (stab || b == 0) {
                const float at = stab ? t + beat * 0.5f : t;
                const float length = stab ? beat * 0.45f : beat * 3.9f;
                for (int note : {root, third, root + 7})
                    Put(clip, seconds, at, length, Hz(note), Wave::Sine, 0.16f, Envelope{0.01f, g.chordDecay});
            }
            const int tune = g.tune[(bar % 4) * 4 + b];
            if (tune > 0)
                Put(clip, seconds, t, beat * 0.95f, Hz(tune), Wave::Triangle, 0.22f, Envelope{0.006f, beat * 0.45f});
        }
    }
    return clip.Normalize(0.8f).Take();
}

}  // namespace

eng::SoundClip RunnerMusicLoop() {
    // C, A minor, F, G at 124 beats a minute: eight seconds that go round.
    const Groove g{124.0f, 4, {60, 57, 53, 55}, {false, true, false, false},
                   {72, 0, 76, 79, 76, 0, 72, 74, 77, 0, 81, 77, 79, 0, 74, 71}, true, 0.12f};
    return Make(g);
}

eng::SoundClip IdleMusicLoop() {
    // F, D minor, B flat, C, slow and held: a room being furnished in no hurry.
    const Groove g{84.0f, 4, {53, 50, 58, 60}, {false, true, false, false},
                   {77, 0, 0, 81, 74, 0, 77, 0, 70, 0, 74, 77, 72, 0, 0, 0}, false, 1.6f};
    return Make(g);
}

}  // namespace content
