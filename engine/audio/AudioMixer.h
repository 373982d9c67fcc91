// The voices: a fixed pool of clips being played, summed into one mono stream. The pool has
// a cap, so a burst of plays (twenty cuts in one frame) is heard as a few voices, not dozens.
// Beside the pool, one looping voice carries the music: no burst of effects can take it, and
// it never takes an effect's voice.
#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/SoundClip.h"

namespace eng {

class AudioMixer {
public:
    static constexpr int MaxVoices = 8;

    // Starts clip as sound (an id the caller chooses) at gain and pitch (1 = as made, 2 = an
    // octave up). A second start of the same sound before any of it was mixed joins the first
    // (false); past perSoundCap voices of that sound the oldest of them restarts, and with
    // every voice busy the oldest voice gives way. True when a voice started.
    bool Start(const SoundClip& clip, int sound, float gain, float pitch, int perSoundCap);
    // Adds count samples of every voice into out; finished voices free themselves.
    void Mix(float* out, int count);
    void StopAll();
    // Loops clip as sound at gain on the music voice from its start, replacing what it played.
    void StartLoop(const SoundClip& clip, int sound, float gain);
    void StopLoop();
    // The sound the music voice loops, or -1.
    int LoopSound() const { return loop_.clip ? loop_.sound : -1; }
    // Effect voices playing (the music voice is not one of them).
    int ActiveVoices() const;
    int VoicesOf(int sound) const;

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        int sound = -1;
        float gain = 0.0f;
        float pitch = 1.0f;
        double position = 0.0;   // in the clip's samples
        uint64_t serial = 0;     // start order: the lowest is the oldest
        bool fresh = false;      // started since the last mix
    };
    Voice* Steal(int sound);

    std::array<Voice, MaxVoices> voices_{};
    Voice loop_{};
    uint64_t nextSerial_ = 1;
};

}  // namespace eng
