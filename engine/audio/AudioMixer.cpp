// Voice allocation and the per-sample sum (linear interpolation for pitched playback).
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace eng {

// Picks the playing voice with the lowest serial, among those of one sound or, for a negative id,
// among all of them; null when none matches. It only finds the voice: Start overwrites it.
AudioMixer::Voice* AudioMixer::Steal(int sound) {
    Voice* oldest = nullptr;
    for (Voice& v : voices_)
        if ((sound < 0 || v.sound == sound) && v.clip && (!oldest || v.serial < oldest->serial)) oldest = &v;
    return oldest;
}

// The voice keeps a pointer to clip and no copy, so the clip must stay alive and unchanged until
// the voice ends or is stopped.
bool AudioMixer::Start(const SoundClip& clip, int sound, float gain, float pitch, int perSoundCap) {
    // Mix blends two neighbouring samples, so it needs two; a pitch of zero would hold a voice in
    // place and its slot would not come free.
    if (clip.samples.size() < 2 || gain <= 0.0f || pitch <= 0.0f) return false;
    for (Voice& v : voices_)
        if (v.clip && v.sound == sound && v.fresh) {
            // The joined start lends only its gain, if louder; the pitch stays that of the first.
            v.gain = std::max(v.gain, gain);
            return false;
        }
    Voice* voice = nullptr;
    // The cap comes before the search for a free slot: with a cap of 3, a fourth start replaces
    // the oldest of the three even when other slots are empty.
    if (perSoundCap > 0 && VoicesOf(sound) >= perSoundCap) voice = Steal(sound);
    if (!voice)
        for (Voice& v : voices_)
            if (!v.clip) {
                voice = &v;
                break;
            }
    if (!voice) voice = Steal(-1);
    *voice = Voice{&clip, sound, gain, pitch, 0.0, nextSerial_++, true};
    return true;
}

void AudioMixer::Mix(float* out, int count) {
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        v.fresh = false;
        const float* s = v.clip->samples.data();
        const double last = static_cast<double>(v.clip->samples.size() - 1);
        double pos = v.position;
        for (int i = 0; i < count; ++i) {
            // Stopping before the last sample keeps index + 1 inside the clip. At position 2.25
            // the output is s[2] plus a quarter of the step to s[3].
            if (pos >= last) break;
            auto index = static_cast<std::size_t>(pos);
            auto frac = static_cast<float>(pos - static_cast<double>(index));
            out[i] += v.gain * (s[index] + (s[index + 1] - s[index]) * frac);
            pos += v.pitch;
        }
        v.position = pos;
        if (pos >= last) v = Voice{};
    }
    if (loop_.clip) {
        const float* s = loop_.clip->samples.data();
        const std::size_t length = loop_.clip->samples.size();
        auto index = static_cast<std::size_t>(loop_.position);
        for (int i = 0; i < count; ++i) {
            out[i] += loop_.gain * s[index];
            if (++index >= length) index = 0;   // the loop's clip is made to join its own start
        }
        loop_.position = static_cast<double>(index);
    }
}

void AudioMixer::StartLoop(const SoundClip& clip, int sound, float gain) {
    // An unusable clip silences the old loop too, and Mix can rely on a loop having at least one
    // sample.
    if (clip.samples.empty() || gain <= 0.0f) {
        StopLoop();
        return;
    }
    loop_ = Voice{&clip, sound, gain, 1.0f, 0.0, nextSerial_++, false};
}

void AudioMixer::StopLoop() { loop_ = Voice{}; }

void AudioMixer::StopAll() {
    voices_.fill(Voice{});
    StopLoop();
}

int AudioMixer::ActiveVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

int AudioMixer::VoicesOf(int sound) const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip && v.sound == sound; }));
}

}  // namespace eng
