// The audio layer: the voice cap, the mix's level and pitch, the headless clock, pausing,
// a machine without a sound device, and the WAV file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "tests/support/TestWorld.h"

namespace eng {
namespace {

// Exercises the audio system through a small test world whose ticks advance the sound clock, along
// with the mixer, the synthesizer and the WAV writer on their own. A play is counted first and
// only then may become a voice; each tick mixes the voices and writes the result to the current
// output. Most checks read the built-in headless output, while small fake outputs stand in for a
// working device and a missing one. Clips of constant value keep the expected levels to simple
// arithmetic.
constexpr float Frame = test::TestWorld::FrameTime;

// Each sample has the same value, so the level in a mix does not depend on where in the clip it is
// read. The length is rounded down to whole samples.
SoundClip Constant(float value, float seconds) {
    SoundClip clip;
    clip.samples.assign(static_cast<std::size_t>(seconds * AudioSampleRate), value);
    return clip;
}

// An engine with an audio layer and three one-second sounds.
struct AudioWorld {
    // The world is declared before the audio reference, so it is built first and the layer can be
    // installed into its engine. The destructor body runs before members are destroyed, so the
    // layer is removed while that engine still exists.
    AudioWorld() : audio(AudioSystem::Install(world.engine())) {
        for (int id = 0; id < 3; ++id) audio.Define(id, "s" + std::to_string(id), Constant(0.1f, 1.0f), 1.0f, 3);
    }
    ~AudioWorld() { AudioSystem::Uninstall(world.engine()); }
    test::TestWorld world;
    AudioSystem& audio;
};

TEST(AudioMixerTest, ABurstOfPlaysIsHeardAsAFewVoicesUnderTheCaps) {
    AudioWorld w;
    for (int i = 0; i < 30; ++i) w.audio.Play(0);   // thirty cuts in one frame
    // Plays of one sound within the same frame share a single voice, yet each of them is counted.
    EXPECT_EQ(w.audio.VoicesOf(0), 1);
    EXPECT_EQ(w.audio.Count(0), 30);
    for (int frame = 0; frame < 10; ++frame) {
        w.audio.Play(0);
        w.world.Tick();
    }
    // Ten frames are about 0.17 s of a one-second clip, so no voice has ended by itself; the cap
    // alone holds the number at three.
    EXPECT_EQ(w.audio.VoicesOf(0), 3);                // its own cap
    for (int frame = 0; frame < 10; ++frame) {
        for (int id = 0; id < 3; ++id) w.audio.Play(id);
        w.audio.Play(5);                              // an id without a clip is counted, not heard
        w.world.Tick();
        EXPECT_LE(w.audio.ActiveVoices(), AudioMixer::MaxVoices);
    }
    // Three sounds with up to three voices each could ask for nine, so here it is the overall
    // limit that decides.
    EXPECT_EQ(w.audio.ActiveVoices(), AudioMixer::MaxVoices);
    EXPECT_EQ(w.audio.Count(5), 10);
    // Ten plays of the id give one log line, which keeps a sound played often from flooding the
    // log.
    EXPECT_EQ(w.world.log().Count("has no clip"), 1u);
}

TEST(AudioMixerTest, TheMixCarriesEachVoiceAtItsGainAndPitch) {
    AudioMixer mixer;
    SoundClip clip = Constant(0.25f, 0.1f);
    // The buffer must be longer than the clip, because the silence after its end is read too.
    std::vector<float> out(4000, 0.0f);
    ASSERT_TRUE(mixer.Start(clip, 0, 1.0f, 1.0f, 0));
    ASSERT_TRUE(mixer.Start(clip, 1, 0.5f, 2.0f, 0));   // an octave up: done in half the time
    mixer.Mix(out.data(), static_cast<int>(out.size()));
    const std::size_t length = clip.samples.size();
    // Both voices sound here: 0.25 at full gain plus 0.25 at half gain is 0.375. Past the middle
    // the faster voice has used up its clip, and only 0.25 is left.
    EXPECT_FLOAT_EQ(out[10], 0.25f + 0.125f);
    EXPECT_FLOAT_EQ(out[length / 2 + 10], 0.25f);
    EXPECT_FLOAT_EQ(out[length + 10], 0.0f);
    // Voices that reach the end of their clip are released within the mix itself.
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

// The music loops on a voice of its own: it wraps round to its start, no burst of effects takes
// it, it takes none of theirs, and a start is counted once however often it is asked for.
TEST(AudioMixerTest, TheMusicLoopsOnAVoiceApartFromTheEffects) {
    AudioWorld w;
    SoundClip ramp;
    for (int i = 0; i < 100; ++i) ramp.samples.push_back(static_cast<float>(i) / 1000.0f);
    w.audio.Define(3, "music", std::move(ramp), 1.0f, 1);
    w.audio.HeadlessOutput().RecordFirst(1.0f);
    w.audio.PlayMusic(3);
    w.audio.PlayMusic(3);   // already looping: no restart, no second count
    EXPECT_EQ(w.audio.Count(3), 1);
    EXPECT_EQ(w.audio.MusicId(), 3);
    for (int frame = 0; frame < 10; ++frame) {
        for (int id = 0; id < 3; ++id) w.audio.Play(id);   // every effect voice busy
        w.world.Tick();
    }
    EXPECT_EQ(w.audio.ActiveVoices(), AudioMixer::MaxVoices) << "the music takes no effect's voice";
    EXPECT_EQ(w.audio.MusicId(), 3) << "no effect takes the music's voice";

    // Alone, the loop goes round: sample i of the mix is the ramp's i mod 100.
    AudioMixer mixer;
    SoundClip loop;
    for (int i = 0; i < 100; ++i) loop.samples.push_back(static_cast<float>(i) / 1000.0f);
    mixer.StartLoop(loop, 7, 0.5f);
    std::vector<float> out(250, 0.0f);
    mixer.Mix(out.data(), 150);
    mixer.Mix(out.data() + 150, 100);   // across two mixes, as frames come
    for (int i : {0, 99, 100, 149, 150, 249}) EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(i)], 0.5f * static_cast<float>(i % 100) / 1000.0f) << i;
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_EQ(mixer.LoopSound(), 7);

    // Another loop replaces it; stopping everything stops the music too, and it can start again.
    w.audio.Define(4, "other music", Constant(0.05f, 0.5f), 1.0f, 1);
    w.audio.PlayMusic(4);
    EXPECT_EQ(w.audio.MusicId(), 4);
    w.audio.StopAll();
    EXPECT_EQ(w.audio.MusicId(), -1);
    w.audio.PlayMusic(4);
    EXPECT_EQ(w.audio.Count(4), 2);
    w.audio.StopMusic();
    EXPECT_EQ(w.audio.MusicId(), -1);
}

// Counting only, the music is counted and remembered but not mixed; once someone listens it
// is heard from where the game is.
TEST(AudioSystemTest, CountingOnlyTheMusicIsCountedAndHeardOnceSomeoneListens) {
    AudioWorld w;
    w.audio.CountOnly(true);
    w.audio.Define(3, "music", [] { return Constant(0.2f, 1.0f); }, 1.0f, 1);
    w.audio.PlayMusic(3);
    w.world.Tick(5);
    EXPECT_EQ(w.audio.Count(3), 1);
    EXPECT_EQ(w.audio.MusicId(), 3);
    EXPECT_EQ(w.audio.HeadlessOutput().PeakSample(), 0);
    w.audio.CountOnly(false);
    w.world.Tick(5);
    EXPECT_GT(w.audio.HeadlessOutput().PeakSample(), 5000);
    EXPECT_EQ(w.audio.Count(3), 1);
}

TEST(AudioSystemTest, TheHeadlessOutputTakesTheMixAtTheFrameClock) {
    AudioWorld w;
    // The limit applies only to the samples kept. Writing and counting go on, so after one second
    // the count is a full second while the recording holds half of one.
    w.audio.HeadlessOutput().RecordFirst(0.5f);
    w.audio.Define(0, "loud", Constant(3.0f, 0.2f));   // far past full scale: bent, never wrapped
    w.audio.Play(0);
    // Sixty ticks make one second, which is why the count below equals the sample rate.
    w.world.Tick(60);
    const CountingAudioOutput& out = w.audio.HeadlessOutput();
    EXPECT_EQ(out.SamplesWritten(), AudioSampleRate);
    EXPECT_EQ(out.Recording().size(), static_cast<std::size_t>(AudioSampleRate / 2));
    EXPECT_GT(out.PeakSample(), 30000);
    EXPECT_LE(out.PeakSample(), 32767);
    EXPECT_EQ(out.Recording().back(), 0);             // the clip ended; silence after it
}

TEST(AudioSystemTest, PausedItMixesNothingAndStartsNoVoiceButStillCounts) {
    AudioWorld w;
    w.audio.Pause();
    // A play made while paused is counted and then dropped, not saved up, so a new play is needed
    // after resuming to get a voice.
    w.audio.Play(1);
    w.world.Tick(30);
    EXPECT_EQ(w.audio.HeadlessOutput().SamplesWritten(), 0);
    EXPECT_EQ(w.audio.ActiveVoices(), 0);
    EXPECT_EQ(w.audio.Count(1), 1);
    w.audio.Resume();
    w.audio.Play(1);
    w.world.Tick(1);
    EXPECT_EQ(w.audio.ActiveVoices(), 1);
    EXPECT_GT(w.audio.HeadlessOutput().SamplesWritten(), 0);
}

// A device that opens and keeps the loudest sample it was given.
class Speakers final : public AudioOutput {
public:
    bool Open(int, std::string&) override { return true; }
    // Asks for the same amount on each tick, however much time has passed.
    int SamplesWanted(float) override { return 367; }
    void Write(const int16_t* samples, int count) override {
        for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    const char* State() const override { return "running"; }
    int peak = 0;
};

// Shows when a clip is really built. It is shared by the whole process, so the test resets it
// before use.
int clipsMade = 0;
SoundClip CountedClip() {
    ++clipsMade;
    return Constant(0.5f, 0.5f);
}

TEST(AudioSystemTest, CountingOnlyItMakesNoClipAndMixesNothingUntilADeviceListens) {
    clipsMade = 0;
    AudioWorld w;
    w.audio.Define(2, "loud", Constant(0.9f, 1.0f));
    w.audio.Play(0);
    w.world.Tick();
    ASSERT_EQ(w.audio.ActiveVoices(), 1);
    const int heardPeak = w.audio.HeadlessOutput().PeakSample();
    w.audio.CountOnly(true);                          // what plays stops: nobody hears it
    EXPECT_EQ(w.audio.ActiveVoices(), 0);
    // The function is passed instead of a finished clip, so the system can put off the work until
    // something will listen.
    w.audio.Define(3, "made later", CountedClip, 1.0f, 2);
    EXPECT_EQ(clipsMade, 0);
    for (int frame = 0; frame < 10; ++frame) {
        w.audio.Play(3, 1.5f);
        w.audio.Play(2);
        w.world.Tick();
    }
    EXPECT_EQ(w.audio.Count(3), 10);
    EXPECT_EQ(w.audio.Count(2), 10);
    EXPECT_FLOAT_EQ(w.audio.LastPitch(3), 1.5f);
    EXPECT_EQ(w.audio.Name(3), "made later");
    EXPECT_EQ(w.audio.ActiveVoices(), 0);
    // One tick before counting only and ten during it make 11. Multiplying before dividing keeps
    // the part samples of each frame: at 22050 samples a second this gives 4042, whereas 11 frames
    // of 367 would give only 4037.
    EXPECT_EQ(w.audio.HeadlessOutput().SamplesWritten(), 11 * AudioSampleRate / 60);   // the clock runs on
    // The earlier peak came from a 0.1 clip. Had the 0.9 clip been mixed, the peak would have
    // risen.
    EXPECT_EQ(w.audio.HeadlessOutput().PeakSample(), heardPeak);                      // the loud one was not mixed
    EXPECT_EQ(clipsMade, 0);

    Speakers speakers;
    ASSERT_TRUE(w.audio.UseOutput(speakers));
    // Taking a real output also ends the counting-only state.
    EXPECT_FALSE(w.audio.IsCountingOnly());
    EXPECT_EQ(clipsMade, 1);                          // made once, before the device's first frame
    w.audio.Play(3);
    w.world.Tick();
    EXPECT_EQ(w.audio.VoicesOf(3), 1);
    // Half of full scale is about 16383, so the clip arrives at its full level.
    EXPECT_GT(speakers.peak, 16000);
    // The speakers are declared after the world and are destroyed before it, so the system is
    // moved off them first.
    w.audio.UseHeadlessOutput();
    w.audio.Define(4, "made at once", CountedClip);   // mixing: made when defined
    EXPECT_EQ(clipsMade, 2);
}

// An output that finds no device, as on a machine without sound hardware.
class NoDevice final : public AudioOutput {
public:
    // Refuses to open and gives a reason. Write fails the test if the system still sends samples
    // after the refusal.
    bool Open(int, std::string& error) override {
        error = "no hardware";
        return false;
    }
    int SamplesWanted(float) override { return 0; }
    void Write(const int16_t*, int) override { FAIL() << "a closed output got samples"; }
    const char* State() const override { return "closed"; }
};

TEST(AudioSystemTest, WithoutASoundDeviceItLogsOneLineAndPlaysSilentlyOn) {
    AudioWorld w;
    NoDevice none;
    OpenAlOutput missing("no such device here");
    EXPECT_FALSE(w.audio.UseOutput(none));
    EXPECT_EQ(w.world.log().Count("no sound device"), 1u);
    EXPECT_FALSE(w.audio.UseOutput(missing));         // OpenAL itself, asked for a device it has not
    EXPECT_EQ(w.world.log().Count("no sound device"), 2u);
    EXPECT_STREQ(missing.State(), "closed");
    // After a refused output the system is on its headless one, so plays and the sound clock go
    // on.
    EXPECT_EQ(&w.audio.Output(), &w.audio.HeadlessOutput());
    w.audio.Play(2);
    w.world.Tick(10);
    EXPECT_EQ(w.audio.Count(2), 1);
    EXPECT_GT(w.audio.HeadlessOutput().SamplesWritten(), 0);
}

// OpenAL Soft's file-writing device stands in for speakers: the streamed mix must reach it.
TEST(OpenAlOutputTest, TheMixIsStreamedToTheDevice) {
    const auto folder = std::filesystem::temp_directory_path() / ("paperfall-al-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string conf = (folder / "alsoft.conf").string(), wav = (folder / "device.wav").string();
    // The temporary stream closes at the end of the statement, so the settings are on disk before
    // OpenAL reads them.
    std::ofstream(conf) << "drivers = wave\n[wave]\nfile = " << wav << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);   // read once per process, at OpenAL's first call
    {
        AudioWorld w;
        OpenAlOutput device;
        if (!w.audio.UseOutput(device)) {
            std::filesystem::remove_all(folder);
            GTEST_SKIP() << "OpenAL's wave device is not available in this process";
        }
        w.audio.Define(0, "tone", SynthClip(0.3f).Add(ToneLayer{0.0f, 0.3f, 440.0f, 440.0f, Wave::Sine, 0.8f, Envelope{}}).Take());
        w.audio.Play(0);
        for (int i = 0; i < 30; ++i) {
            w.world.Tick();
            // A device plays in real time, unlike the test clock. Thirty waits of 17 ms last about
            // half a second, enough for the 0.3 s tone.
            std::this_thread::sleep_for(std::chrono::milliseconds(17));
        }
        EXPECT_STREQ(device.State(), "running");
        w.audio.Pause();
        EXPECT_STREQ(device.State(), "paused");
        // Switching away closes the device before its file is read below.
        w.audio.UseHeadlessOutput();
        EXPECT_STREQ(device.State(), "closed");
    }
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    bool heard = false;
    // Starts well past the beginning so that the header's own non-zero bytes are not taken for
    // sound.
    for (std::size_t i = 128; i < bytes.size() && !heard; ++i) heard = bytes[i] != 0;
    EXPECT_TRUE(heard) << bytes.size() << " bytes reached the device, all silent";
}

TEST(AudioSystemTest, OutOfRangeIdsAreRefusedWithALine) {
    AudioWorld w;
    w.audio.Play(-1);
    // Valid ids end at MaxSounds - 1, so this is the first one too high. Refused plays are not
    // counted either.
    w.audio.Play(AudioSystem::MaxSounds);
    w.audio.Define(AudioSystem::MaxSounds, "x", Constant(0.1f, 0.1f));
    EXPECT_EQ(w.audio.TotalPlays(), 0);
    EXPECT_EQ(w.world.log().Count("no sound with id"), 2u);
    EXPECT_EQ(w.world.log().Count("outside"), 1u);
}

TEST(SynthTest, LayersAreDeterministicAndNormalizedToTheirPeak) {
    auto make = [] {
        return SynthClip(0.2f)
            .Add(ToneLayer{0.0f, 0.2f, 440.0f, 220.0f, Wave::Square, 0.5f, Envelope{0.01f, 0.05f}})
            .Add(NoiseLayer{0.05f, 0.1f, 0.5f, Envelope{}, 2000.0f, 500.0f, false, 3})
            .Add(ToneLayer{0.15f, 1.0f, 880.0f, 880.0f, Wave::Sine, 0.2f, Envelope{}})   // past the end: cut off
            .Normalize(0.5f)
            .Take();
    };
    SoundClip a = make(), b = make();
    ASSERT_EQ(a.samples.size(), static_cast<std::size_t>(0.2f * AudioSampleRate));
    EXPECT_EQ(a.samples, b.samples);
    float peak = 0.0f;
    for (float s : a.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 1e-5f);
    // Only the square tone covers the first sample, as the other layers start at 0.05 s and 0.15
    // s. Its 0.01 s attack begins at zero.
    EXPECT_EQ(a.samples.front(), 0.0f);   // the attack starts from silence
}

TEST(WavFileTest, WritesAPlayableHeaderAndTheSamples) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("paperfall-wav-" + std::to_string(::getpid()) + ".wav")).string();
    std::string error;
    ASSERT_TRUE(WriteWav(path, {0, 1000, -1000, 32767}, 22050, error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // The header takes 44 bytes and four samples of two bytes take 8.
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE");
    // The rate is stored low byte first in four bytes. The lower two are enough for 22050.
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 22050);
    EXPECT_EQ(bytes[40], 8u);                         // data bytes
    // Sample 1 starts at 44 + 2 = 46.
    EXPECT_EQ(static_cast<int16_t>(bytes[46] | bytes[47] << 8), 1000);
    // A failed write returns false, and its message must name the path.
    EXPECT_FALSE(WriteWav("/no/such/folder/x.wav", {}, 22050, error));
    EXPECT_NE(error.find("/no/such/folder/x.wav"), std::string::npos);
}

}  // namespace
}  // namespace eng
