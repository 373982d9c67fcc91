// The sound of a running game: the clips by id, the voice mixer, and the output it feeds.
// It takes its turn in the frame (after drawing) to mix what the output wants; the headless
// output is the default, and a device output replaces it when one opens. A machine with no
// sound device logs one line and plays silently, and every count still holds.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/CountingAudioOutput.h"
#include "engine/audio/SoundClip.h"
#include "engine/frame/Subsystem.h"

namespace eng {

class Engine;

class AudioSystem final : public Subsystem {
public:
    static constexpr int MaxSounds = 32;   // ids 0..MaxSounds-1
    static constexpr int MaxMixSamples = 4096;

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Makes a system owned by the audio layer and registers it with the engine, where
    // engine.Find<AudioSystem>() finds it; Uninstall frees it (before the engine goes, or after).
    static AudioSystem& Install(Engine& engine);
    static void Uninstall(const Engine& engine);

    // Makes a clip; a plain function, so that a sound defined by one costs nothing until heard.
    using ClipMaker = SoundClip (*)();

    // Gives id its clip, its name (for reports), its volume and how many voices it may hold
    // at once. Defining an id again replaces it (its voices stop first).
    void Define(int id, std::string name, SoundClip clip, float volume = 1.0f, int maxVoices = 3);
    // The same with a clip made by make: at once, or while only counting, when mixing begins.
    void Define(int id, std::string name, ClipMaker make, float volume = 1.0f, int maxVoices = 3);
    bool IsDefined(int id) const;
    std::string_view Name(int id) const;

    // Plays id once at pitch (1 = as made). Counted even while paused or without a device;
    // an id outside 0..MaxSounds-1 is ignored with a log line.
    void Play(int id, float pitch = 1.0f);
    // Stops every effect and the music.
    void StopAll();
    // Loops id on the music voice, apart from the effects' voices; a start is counted as a play
    // of id. Asking for the music already looping changes nothing (and counts nothing).
    void PlayMusic(int id);
    void StopMusic();
    // The music looping now, or -1.
    int MusicId() const { return musicId_; }
    // Plays of id that follow each other within window seconds form a streak: returns the
    // step of a play made now (0 for the first, then 1, 2, ...), for sounds that climb.
    int NextStreakStep(int id, double now, float window);

    // Opens output and mixes into it from now on. When it cannot open, logs one line, keeps
    // the current output (silent) and returns false. output must outlive its use: give the
    // headless output back with UseHeadlessOutput() before it goes.
    bool UseOutput(AudioOutput& output);
    void UseHeadlessOutput();
    AudioOutput& Output() { return *output_; }
    CountingAudioOutput& HeadlessOutput() { return headless_; }

    // For a run nobody hears (headless, keeping no sound): plays are counted as ever but start
    // no voice, the output takes silence, and clips given by a maker are not made. Opening a
    // device output, or CountOnly(false), makes them (before any frame of the device) and mixes.
    void CountOnly(bool on);
    bool IsCountingOnly() const { return countOnly_; }

    // The game is paused (window minimised, page hidden): nothing is mixed or played.
    void Pause();
    void Resume();
    bool IsPaused() const { return paused_; }

    int Count(int id) const;           // plays asked since start-up
    float LastPitch(int id) const;     // pitch of the last play (1 before any)
    int TotalPlays() const;
    int ActiveVoices() const { return mixer_.ActiveVoices(); }
    int VoicesOf(int id) const { return mixer_.VoicesOf(id); }

    // Mixes what the output wants for this frame.
    void Render() override;
    // Mixes samples of sound for a frame of dt seconds now (tests and hosts without frames).
    void Pump(float dt);

private:
    struct Sound {
        std::string name;
        SoundClip clip;
        ClipMaker make = nullptr;   // the clip's maker, until it made the clip
        float volume = 1.0f;
        int maxVoices = 3;
        int count = 0;
        float lastPitch = 1.0f;
        double streakAt = -1.0;   // game clock of the streak's last play
        int streakStep = 0;
        bool defined = false;
    };

    Engine& engine_;
    std::array<Sound, MaxSounds> sounds_;
    AudioMixer mixer_;
    CountingAudioOutput headless_;
    AudioOutput* output_ = &headless_;
    std::vector<float> mix_;     // scratch, MaxMixSamples long
    std::vector<int16_t> pcm_;
    bool paused_ = false;
    bool countOnly_ = false;
    bool warnedUndefined_ = false;
    int musicId_ = -1;

    void MakeClips();
};

}  // namespace eng
