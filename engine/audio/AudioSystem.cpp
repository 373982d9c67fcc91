// Sound bookkeeping, the output switch and the per-frame mix.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace eng {
namespace {

// Owns each installed system beside the engine it serves. The list is built on first use and lives
// until the program exits.
std::vector<std::pair<const Engine*, std::unique_ptr<AudioSystem>>>& Installed() {
    static std::vector<std::pair<const Engine*, std::unique_ptr<AudioSystem>>> installed;
    return installed;
}

// Loud passages are bent smoothly below full scale instead of clipping hard.
float Limit(float x) {
    // Up to 0.6 the sample passes unchanged; above it tanh squeezes the rest into the remaining
    // 0.4. An input of 1.0 gives 0.6 + 0.4 x tanh(1), about 0.90. The curve leaves the knee at
    // slope 1, so there is no audible corner, and the result does not pass 1.
    constexpr float Knee = 0.6f;
    float a = std::fabs(x);
    if (a <= Knee) return x;
    float bent = Knee + (1.0f - Knee) * std::tanh((a - Knee) / (1.0f - Knee));
    return x < 0.0f ? -bent : bent;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), mix_(MaxMixSamples), pcm_(MaxMixSamples) {
    std::string unused;
    headless_.Open(AudioSampleRate, unused);
}

AudioSystem::~AudioSystem() {
    // The output given to UseOutput is borrowed: it must still exist here, unless
    // UseHeadlessOutput or another output has replaced it.
    if (output_ != &headless_) output_->Close();
    // Only addresses are compared before the call, so an engine that is no longer the current one
    // is left alone.
    if (Engine::CurrentOrNull() == &engine_) engine_.RemoveSubsystem(*this);
}

AudioSystem& AudioSystem::Install(Engine& engine) {
    // Removing the earlier system first keeps one entry per engine; references to that earlier
    // system end here.
    Uninstall(engine);
    auto system = std::make_unique<AudioSystem>(engine);
    AudioSystem& ref = *system;
    engine.AddSubsystem(ref);
    Installed().emplace_back(&engine, std::move(system));
    return ref;
}

void AudioSystem::Uninstall(const Engine& engine) {
    auto& installed = Installed();
    for (auto it = installed.begin(); it != installed.end(); ++it)
        if (it->first == &engine) {
            // Taken out before the erase, so the destructor runs when the list is whole again.
            std::unique_ptr<AudioSystem> system = std::move(it->second);
            installed.erase(it);
            return;   // system goes here
        }
}

void AudioSystem::Define(int id, std::string name, SoundClip clip, float volume, int maxVoices) {
    if (id < 0 || id >= MaxSounds) {
        Log::Line("audio: sound id %d for \"%s\" is outside 0..%d; not defined", id, name.c_str(), MaxSounds - 1);
        return;
    }
    // Stops every sound, the music included, and forgets the music id, not just voices of this id.
    // It must come before the clip is replaced, because voices point at the clip stored in the
    // table.
    if (sounds_[static_cast<std::size_t>(id)].defined) StopAll();   // no voice may keep the old clip
    // Count, last pitch and streak are not touched, so a sound that is defined again keeps its
    // tally.
    Sound& s = sounds_[static_cast<std::size_t>(id)];
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.volume = std::max(0.0f, volume);
    s.maxVoices = std::max(1, maxVoices);
    s.make = nullptr;
    s.defined = true;
}

void AudioSystem::Define(int id, std::string name, ClipMaker make, float volume, int maxVoices) {
    // While only counting, the sound is entered with an empty clip and its maker is kept for
    // MakeClips. It still counts as defined, so Play gives no warning for it.
    const bool later = countOnly_ && make;
    Define(id, std::move(name), later || !make ? SoundClip{} : make(), volume, maxVoices);
    // Set after the other Define, which clears the maker. The range check is repeated because that
    // one merely logs a bad id and returns.
    if (later && id >= 0 && id < MaxSounds) sounds_[static_cast<std::size_t>(id)].make = make;
}

void AudioSystem::MakeClips() {
    for (Sound& s : sounds_)
        if (s.make) {
            s.clip = s.make();
            s.make = nullptr;
        }
}

void AudioSystem::CountOnly(bool on) {
    if (on) {
        // The mixer's StopAll is used and not this class's own, so musicId_ survives and the music
        // can come back when counting ends.
        mixer_.StopAll();
    } else {
        // Clips must exist before the loop starts, or the music would be handed an empty clip and
        // stay silent. The loop starts from its beginning.
        MakeClips();
        if (musicId_ >= 0) {   // the music goes on, heard from now
            const Sound& m = sounds_[static_cast<std::size_t>(musicId_)];
            mixer_.StartLoop(m.clip, musicId_, m.volume);
        }
    }
    countOnly_ = on;
}

bool AudioSystem::IsDefined(int id) const {
    return id >= 0 && id < MaxSounds && sounds_[static_cast<std::size_t>(id)].defined;
}

std::string_view AudioSystem::Name(int id) const {
    return IsDefined(id) ? std::string_view(sounds_[static_cast<std::size_t>(id)].name) : std::string_view();
}

void AudioSystem::Play(int id, float pitch) {
    if (id < 0 || id >= MaxSounds) {
        Log::Line("audio: no sound with id %d; play ignored", id);
        return;
    }
    Sound& s = sounds_[static_cast<std::size_t>(id)];
    // Counted before any check of clip, pause or count-only mode, so the tally shows what was
    // asked for, heard or not.
    ++s.count;
    s.lastPitch = pitch;
    if (!s.defined) {
        if (!warnedUndefined_) Log::Line("audio: sound %d has no clip; it is counted but not heard", id);
        warnedUndefined_ = true;
        return;
    }
    if (Log::IsVerbose()) Log::Line("audio: %s x%.2f", s.name.c_str(), static_cast<double>(pitch));
    // A play during a pause is dropped, not held back for Resume.
    if (!paused_ && !countOnly_) mixer_.Start(s.clip, id, s.volume, pitch, s.maxVoices);
}

void AudioSystem::StopAll() {
    mixer_.StopAll();
    musicId_ = -1;
}

void AudioSystem::PlayMusic(int id) {
    if (id < 0 || id >= MaxSounds) {
        Log::Line("audio: no music with id %d; play ignored", id);
        return;
    }
    // Asking again for the current music neither restarts nor counts it, so callers may repeat the
    // request freely.
    if (id == musicId_) return;
    Sound& s = sounds_[static_cast<std::size_t>(id)];
    ++s.count;
    musicId_ = id;
    if (!s.defined) {
        if (!warnedUndefined_) Log::Line("audio: music %d has no clip; it is counted but not heard", id);
        warnedUndefined_ = true;
        mixer_.StopLoop();
        return;
    }
    if (Log::IsVerbose()) Log::Line("audio: music %s", s.name.c_str());
    // musicId_ is already set, which lets CountOnly(false) start this music later. A pause does
    // not block the loop as it blocks Play: it is set up now and heard once Pump mixes again.
    if (countOnly_) mixer_.StopLoop();
    else mixer_.StartLoop(s.clip, id, s.volume);
}

void AudioSystem::StopMusic() {
    mixer_.StopLoop();
    musicId_ = -1;
}

int AudioSystem::NextStreakStep(int id, double now, float window) {
    if (id < 0 || id >= MaxSounds) return 0;
    Sound& s = sounds_[static_cast<std::size_t>(id)];
    // The window runs from the previous call, not from the start of the streak. With a window of
    // 0.5, calls at 1.0, 1.3, 1.7 and 2.5 return 0, 1, 2 and 0. A negative streakAt means no
    // earlier call, and a clock that went backwards starts afresh.
    const bool streak = s.streakAt >= 0.0 && now >= s.streakAt && now - s.streakAt <= window;
    s.streakStep = streak ? s.streakStep + 1 : 0;
    s.streakAt = now;
    return s.streakStep;
}

bool AudioSystem::UseOutput(AudioOutput& output) {
    std::string error;
    // The new output is opened before the old one is closed, so a failure leaves the current
    // output running.
    if (!output.Open(AudioSampleRate, error)) {
        Log::Line("audio: no sound device (%s); the game plays silently", error.c_str());
        return false;
    }
    if (output_ != &headless_) output_->Close();
    output_ = &output;
    CountOnly(false);   // someone listens now
    // The new output has not seen the earlier Pause, so it is told now.
    if (paused_) output_->Pause();
    return true;
}

void AudioSystem::UseHeadlessOutput() {
    // Count-only mode stays as it was: clips already made go on being mixed.
    if (output_ != &headless_) output_->Close();
    output_ = &headless_;
}

void AudioSystem::Pause() {
    if (paused_) return;
    paused_ = true;
    output_->Pause();
}

void AudioSystem::Resume() {
    if (!paused_) return;
    paused_ = false;
    output_->Resume();
}

int AudioSystem::Count(int id) const {
    return id >= 0 && id < MaxSounds ? sounds_[static_cast<std::size_t>(id)].count : 0;
}

float AudioSystem::LastPitch(int id) const {
    return id >= 0 && id < MaxSounds ? sounds_[static_cast<std::size_t>(id)].lastPitch : 1.0f;
}

int AudioSystem::TotalPlays() const {
    int total = 0;
    // Music starts are included, since PlayMusic raises the same counters.
    for (const Sound& s : sounds_) total += s.count;
    return total;
}

void AudioSystem::Render() { Pump(engine_.Time().frameDelta); }

void AudioSystem::Pump(float dt) {
    if (paused_) return;
    int wanted = output_->SamplesWanted(dt);
    while (wanted > 0) {
        int n = std::min(wanted, MaxMixSamples);
        // Nothing playing mixes to silence: written as it is, without the mix.
        if (mixer_.ActiveVoices() == 0 && mixer_.LoopSound() < 0) {
            if (!output_->WriteSilence(n)) {
                std::fill_n(pcm_.begin(), n, int16_t{0});
                output_->Write(pcm_.data(), n);
            }
            wanted -= n;
            continue;
        }
        std::fill_n(mix_.begin(), n, 0.0f);
        mixer_.Mix(mix_.data(), n);
        // Limit keeps the sum within -1 to 1, so the scaled value fits 16 bits however many voices
        // add up.
        for (int i = 0; i < n; ++i)
            pcm_[static_cast<std::size_t>(i)] = static_cast<int16_t>(RoundToInt(Limit(mix_[static_cast<std::size_t>(i)]) * 32767.0f));
        output_->Write(pcm_.data(), n);
        wanted -= n;
    }
}

}  // namespace eng
