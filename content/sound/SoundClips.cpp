// One function per sound; each reads like a short recipe. Volumes are set against each other
// by ear: the cut is frequent and stays below the rings, the boom is the loudest.
#include "content/sound/SoundClips.h"

#include <initializer_list>

#include "content/sound/MusicClips.h"
#include "engine/audio/Synth.h"
#include "game/guidance/SoundType.h"

namespace content {
namespace {

using eng::Envelope;
using eng::NoiseLayer;
using eng::SoundClip;
using eng::SynthClip;
using eng::ToneLayer;
using eng::Wave;

// A struck note: fast attack, exponential fall.
ToneLayer Note(float start, float hz, float length, float decay, float gain, Wave wave = Wave::Triangle) {
    // Both frequency fields get hz, so a note holds its pitch; recipes that glide fill a ToneLayer
    // themselves with two different values.
    return ToneLayer{start, length, hz, hz, wave, gain, Envelope{0.003f, decay}};
}

// Two noise layers share the start: the louder one lasts the whole clip, the quieter one stops at
// 0.1 s, so the tail belongs to the first alone.
SoundClip Swish() {
    return SynthClip(0.18f)
        .Add(NoiseLayer{0.0f, 0.18f, 0.8f, Envelope{0.035f, 0.05f}, 7000.0f, 900.0f})
        .Add(NoiseLayer{0.0f, 0.1f, 0.25f, Envelope{0.02f, 0.03f}, 3000.0f, 3000.0f, true, 7})
        .Normalize()
        .Take();
}

// The cash ring: two bright partials and a coin's click.
SoundClip CashRing(float baseHz, float length) {
    // The second partial sits about a fourth above the base and the third an octave above it: a
    // base of 1568 gives roughly 1568, 2093 and 3136 Hz. The octave stops at half the length, so
    // the ring starts bright and ends softer.
    return SynthClip(length)
        .Add(Note(0.0f, baseHz, length, 0.12f, 0.5f, Wave::Sine))
        .Add(Note(0.0f, baseHz * 1.335f, length, 0.09f, 0.35f, Wave::Sine))
        .Add(Note(0.0f, baseHz * 2.0f, length * 0.5f, 0.04f, 0.2f, Wave::Sine))
        .Add(NoiseLayer{0.0f, 0.015f, 0.3f, Envelope{0.001f, 0.004f}, 5000.0f, 5000.0f, true, 3})
        .Normalize()
        .Take();
}

SoundClip TaxBuzz() {
    // The two tones start at 110 and 116 Hz and end at 98 and 104, so they stay about 6 Hz apart
    // while both sink. That gap is heard as a rough throb of some six beats a second; changing one
    // pair of frequencies alone changes the throb.
    ToneLayer low{0.0f, 0.42f, 110.0f, 98.0f, Wave::Square, 0.5f, Envelope{0.01f, 0.3f}, 11.0f, 0.4f};
    ToneLayer beat{0.0f, 0.42f, 116.0f, 104.0f, Wave::Saw, 0.35f, Envelope{0.01f, 0.3f}};
    return SynthClip(0.42f).Add(low).Add(beat).Normalize(0.85f).Take();
}

SoundClip Boom() {
    return SynthClip(0.85f)
        .Add(ToneLayer{0.0f, 0.85f, 110.0f, 34.0f, Wave::Sine, 1.0f, Envelope{0.004f, 0.28f}})
        .Add(NoiseLayer{0.0f, 0.75f, 0.9f, Envelope{0.002f, 0.18f}, 1200.0f, 110.0f, false, 11})
        .Normalize(0.95f)
        .Take();
}

SoundClip PurchaseChime() {
    // The second note starts at 0.07 s while the first lasts to 0.14, so they overlap. The quiet
    // sine joins the second note an octave up, and the last layer ends at 0.27, inside the 0.3 s
    // clip.
    return SynthClip(0.3f)
        .Add(Note(0.0f, 784.0f, 0.14f, 0.06f, 0.5f))
        .Add(Note(0.07f, 1175.0f, 0.2f, 0.08f, 0.5f))
        .Add(Note(0.07f, 2349.0f, 0.15f, 0.05f, 0.15f, Wave::Sine))
        .Normalize(0.8f)
        .Take();
}

SoundClip RefusedBuzz() {
    // Unlike the purchase chime the two notes fall, by about a fourth, and do not overlap: the
    // first ends at 0.11 s and the second starts at 0.12.
    return SynthClip(0.3f)
        .Add(Note(0.0f, 196.0f, 0.11f, 0.08f, 0.4f, Wave::Square))
        .Add(Note(0.12f, 147.0f, 0.17f, 0.1f, 0.4f, Wave::Square))
        .Normalize(0.7f)
        .Take();
}

SoundClip TapClick() {
    return SynthClip(0.05f)
        .Add(ToneLayer{0.0f, 0.05f, 1300.0f, 900.0f, Wave::Sine, 0.6f, Envelope{0.001f, 0.014f}})
        .Normalize(0.7f)
        .Take();
}

// Notes one after another, each ringing on: an arpeggio.
SoundClip Arpeggio(std::initializer_list<float> notes, float step, float ring, float length) {
    // The start of the last note, step times one less than the number of notes, must stay below
    // length, or length - t leaves that note no time. The goal sound has four notes 0.08 s apart:
    // the last starts at 0.24 and has 0.36 s of its 0.6 s clip left.
    SynthClip clip(length);
    float t = 0.0f;
    for (float hz : notes) {
        clip.Add(Note(t, hz, length - t, ring, 0.4f));
        // A short, faint octave above marks each attack. It takes a fixed 0.1 s, so the last note
        // must start at least that long before the clip's end for it to fit.
        clip.Add(Note(t, hz * 2.0f, 0.1f, 0.03f, 0.08f, Wave::Sine));
        t += step;
    }
    return clip.Normalize(0.8f).Take();
}

SoundClip Footstep() {
    return SynthClip(0.07f)
        .Add(NoiseLayer{0.0f, 0.07f, 0.8f, Envelope{0.003f, 0.02f}, 700.0f, 250.0f, false, 5})
        .Add(Note(0.0f, 90.0f, 0.06f, 0.02f, 0.5f, Wave::Sine))
        .Normalize(0.7f)
        .Take();
}

SoundClip PickUpBlip() {
    // Both glides climb exactly one octave, the second a fifth above the first and 0.05 s later;
    // it ends at 0.16 s, with the clip.
    return SynthClip(0.16f)
        .Add(ToneLayer{0.0f, 0.09f, 880.0f, 1760.0f, Wave::Sine, 0.5f, Envelope{0.002f, 0.05f}})
        .Add(ToneLayer{0.05f, 0.11f, 1320.0f, 2640.0f, Wave::Sine, 0.4f, Envelope{0.002f, 0.05f}})
        .Normalize(0.75f)
        .Take();
}

SoundClip Tick() {
    return SynthClip(0.03f)
        .Add(Note(0.0f, 1760.0f, 0.03f, 0.008f, 0.5f, Wave::Sine))
        .Add(NoiseLayer{0.0f, 0.01f, 0.2f, Envelope{0.001f, 0.003f}, 4000.0f, 4000.0f, true, 9})
        .Normalize(0.6f)
        .Take();
}

SoundClip Opening() {
    // The glide rises an octave and is still sounding when the two high notes enter at 0.22 and
    // 0.3 s; the later one ends at 0.75, which sets the clip's length.
    return SynthClip(0.75f)
        .Add(ToneLayer{0.0f, 0.38f, 392.0f, 784.0f, Wave::Triangle, 0.5f, Envelope{0.02f, 0.2f}})
        .Add(Note(0.22f, 1568.0f, 0.5f, 0.18f, 0.25f, Wave::Sine))
        .Add(Note(0.3f, 2093.0f, 0.45f, 0.16f, 0.2f, Wave::Sine))
        .Normalize(0.8f)
        .Take();
}

// A wooden knock and a small pop as the piece appears.
SoundClip Placed() {
    return SynthClip(0.18f)
        .Add(ToneLayer{0.0f, 0.12f, 220.0f, 160.0f, Wave::Sine, 0.7f, Envelope{0.002f, 0.04f}})
        .Add(NoiseLayer{0.0f, 0.05f, 0.4f, Envelope{0.001f, 0.015f}, 1500.0f, 800.0f, false, 13})
        .Add(ToneLayer{0.03f, 0.12f, 660.0f, 990.0f, Wave::Sine, 0.3f, Envelope{0.004f, 0.05f}})
        .Normalize(0.8f)
        .Take();
}

// A rising arpeggio that lands on a held chord.
SoundClip Fanfare(std::initializer_list<float> run, std::initializer_list<float> chord, float length) {
    // The run moves t on by 0.09 s a note, and the chord starts where t stops. For the
    // level-complete sound that is 4 x 0.09 = 0.36 s, which leaves the chord 0.84 s of 1.2. A
    // longer run needs a longer clip, since the chord gets only what is left.
    SynthClip clip(length);
    float t = 0.0f;
    for (float hz : run) {
        clip.Add(Note(t, hz, 0.16f, 0.07f, 0.4f));
        t += 0.09f;
    }
    // t stays put here, so the chord's notes start together, over the tail of the last run note:
    // that one lasts 0.16 s but the step is 0.09.
    for (float hz : chord) clip.Add(Note(t, hz, length - t, 0.35f, 0.3f));
    return clip.Normalize(0.85f).Take();
}

// Hands over the maker and not a finished clip, so the audio system can put off the synthesis
// while it only counts plays. The enum's value becomes the sound id, so it must lie within the
// system's id range.
void Define(eng::AudioSystem& audio, game::SoundType type, eng::AudioSystem::ClipMaker make, float volume,
            int maxVoices) {
    audio.Define(static_cast<int>(type), game::SoundTypeName(type), make, volume, maxVoices);
}

}  // namespace

void DefineSounds(eng::AudioSystem& audio) {
    using game::SoundType;
    Define(audio, SoundType::Cut, Swish, 0.45f, 3);
    // The ring and the second cut share one recipe; the lambdas are there because a maker takes no
    // arguments. The second cut is a fifth lower and 0.1 s shorter, which keeps the two apart by
    // ear.
    Define(audio, SoundType::Ring, [] { return CashRing(1568.0f, 0.35f); }, 0.5f, 4);
    Define(audio, SoundType::SecondCut, [] { return CashRing(1046.0f, 0.25f); }, 0.4f, 3);
    Define(audio, SoundType::Tax, TaxBuzz, 0.6f, 2);
    Define(audio, SoundType::Bomb, Boom, 0.9f, 2);
    Define(audio, SoundType::Purchase, PurchaseChime, 0.55f, 2);
    Define(audio, SoundType::Refused, RefusedBuzz, 0.5f, 1);
    Define(audio, SoundType::Tap, TapClick, 0.4f, 2);
    Define(audio, SoundType::Goal, [] { return Arpeggio({523.0f, 659.0f, 784.0f, 1046.0f}, 0.08f, 0.12f, 0.6f); },
           0.6f, 1);
    Define(audio, SoundType::LevelComplete,
           [] { return Fanfare({392.0f, 523.0f, 659.0f, 784.0f}, {523.0f, 659.0f, 784.0f, 1046.0f}, 1.2f); }, 0.65f, 1);
    Define(audio, SoundType::Footstep, Footstep, 0.25f, 2);
    Define(audio, SoundType::PickUp, PickUpBlip, 0.45f, 2);
    Define(audio, SoundType::ZoneTick, Tick, 0.3f, 2);
    Define(audio, SoundType::AreaOpen, Opening, 0.55f, 1);
    Define(audio, SoundType::FurniturePlaced, Placed, 0.5f, 2);
    Define(audio, SoundType::RoomComplete,
           [] { return Fanfare({659.0f, 784.0f, 988.0f, 1318.0f}, {659.0f, 784.0f, 988.0f, 1318.0f}, 1.1f); }, 0.65f, 1);
    // The music lies well under every sound: the quietest of them, the footstep, is at 0.25.
    Define(audio, SoundType::RunnerMusic, RunnerMusicLoop, 0.16f, 1);
    // PlayMusic hands the mixer's loop voice a volume but no voice cap, so the 1 has no effect on
    // music started that way.
    Define(audio, SoundType::IdleMusic, IdleMusicLoop, 0.16f, 1);
}

}  // namespace content
