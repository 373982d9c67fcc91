// The shipped game heard: every cut sounds once in a whole run, the report counts the sounds,
// --audio-out records a WAV that is loud where the first cut happens, and the player's sound
// switch holds across a restart.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/common/GameSession.h"
#include "app/common/HeadlessMain.h"
#include "app/common/Report.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Stats.h"
#include "engine/input/InputScript.h"
#include "engine/platform/HeadlessHost.h"
#include "game/guidance/SoundManager.h"
#include "game/guidance/SoundType.h"

namespace {

namespace fs = std::filesystem;

// Plays a script of touches through headless sessions and holds what the audio layer counted or
// recorded against the game's own statistics. PlayFirstRun builds the session and its host, runs
// the frames, then hands the still living session to the caller's check. The recording test goes
// through RunHeadless instead, after a PlayFirstRun probe has told it at which second to listen.
// Statistics and the sound switch are reached by static calls, not through the session. Each test
// that plays frames keeps its settings in a folder of its own, so it starts without a store from
// another test.
const std::string FirstRun = std::string(PF_TEST_INPUTS) + "/level1-first-run.input";

// The test's name keeps folders apart within a process and the process id between processes.
// Declare it before any session that uses it: locals are destroyed in reverse order, so the
// session is gone before its folder is deleted.
class Folder {
public:
    explicit Folder(const std::string& name)
        : path_(fs::temp_directory_path() / ("paperfall-sound-" + name + "-" + std::to_string(::getpid()))) {
        // Clears what a run that died before its destructor may have left under a reused process
        // id.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// The audio layer knows sounds by number only; the enum's value is that number.
int Count(eng::AudioSystem& audio, game::SoundType type) { return audio.Count(static_cast<int>(type)); }

// Runs the first-run script headless for frames; calls check(session) at the end.
template <class Check>
void PlayFirstRun(const std::string& store, uint64_t frames, Check&& check, uint64_t* firstCutFrame = nullptr) {
    app::AppOptions options;
    options.headless = true;
    options.settingsPath = store;
    // Declared before the host, which is given only its address and so must not outlive it.
    eng::InputScript script;
    std::string error;
    // A failed ASSERT returns from this helper alone: check is then never called, and the calling
    // test carries on with the failure recorded.
    ASSERT_TRUE(script.Load(FirstRun, error)) << error;
    app::GameSession session(options);
    ASSERT_TRUE(session.Start(error)) << error;
    eng::HeadlessHost host(session.Engine(), session.Touches());
    host.SetScript(&script);
    host.SetHook([&](uint64_t frame) {
        // Zero stands for "no cut yet", so the caller must pass in a zero; later frames then leave
        // the first value alone.
        if (firstCutFrame && *firstCutFrame == 0 && eng::Stats::Get("cuts") > 0) *firstCutFrame = frame;
        return true;
    });
    host.Run(frames);
    check(session);
}

TEST(SoundRun, EveryCutOfAWholeRunSoundsOnceAndTheReportCountsThem) {
    Folder folder("counts");
    PlayFirstRun(folder.File("settings.store"), 3000, [](app::GameSession& session) {
        eng::AudioSystem* audio = session.Engine().Find<eng::AudioSystem>();
        ASSERT_NE(audio, nullptr);
        using game::SoundType;
        // Keeps the equalities below from passing on a run that cut next to nothing.
        EXPECT_GT(eng::Stats::Get("cuts"), 10);
        // The tutorial's note and one or both of its halves are cut first, outside the counts
        // of the waves.
        EXPECT_EQ(Count(*audio, SoundType::Cut), eng::Stats::Get("cuts") + 1);
        EXPECT_EQ(Count(*audio, SoundType::Ring), eng::Stats::Get("cuts") + 1);
        // A range, since the tutorial adds one or two halves: with 8 counted second cuts, 9 or 10
        // sounds pass.
        EXPECT_GE(Count(*audio, SoundType::SecondCut), eng::Stats::Get("secondCuts") + 1);
        EXPECT_LE(Count(*audio, SoundType::SecondCut), eng::Stats::Get("secondCuts") + 2);
        EXPECT_EQ(Count(*audio, SoundType::Tax), eng::Stats::Get("cut.Tax"));
        EXPECT_EQ(Count(*audio, SoundType::Bomb), eng::Stats::Get("exploded.Bomb"));
        EXPECT_GE(Count(*audio, SoundType::Tap), 1);   // the start tap
        const std::string report = app::BuildReport(session, 3000);
        // Matches the report's text literally, so Cut must be the first entry under sounds and
        // Ring the next.
        const std::string cuts = "\"sounds\": {\"Cut\": " + std::to_string(eng::Stats::Get("cuts") + 1) + ", \"Ring\": ";
        EXPECT_NE(report.find(cuts), std::string::npos) << report;
    });
}

// Skips the 44-byte header and joins byte pairs, low byte first: 0x18 0xFC gives 0xFC18, which is
// -1000 as a signed sample. An odd last byte is dropped, and a file that cannot be read gives an
// empty list.
std::vector<int16_t> ReadWavSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
    return samples;
}

struct Level {
    int peak = 0;
    double rms = 0.0;
};
// Measures the samples between two times in seconds; from must not be negative. The end is clamped
// to the recording, and an empty window gives zeros instead of dividing by zero. Samples 300 and
// -400 give a peak of 400 and an rms of about 353.6.
Level LevelOf(const std::vector<int16_t>& s, double from, double to) {
    Level level;
    auto a = static_cast<std::size_t>(from * eng::AudioSampleRate);
    auto b = std::min(s.size(), static_cast<std::size_t>(to * eng::AudioSampleRate));
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i) {
        level.peak = std::max(level.peak, std::abs(static_cast<int>(s[i])));
        sum += static_cast<double>(s[i]) * s[i];
    }
    level.rms = b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    return level;
}

TEST(SoundRun, TheRecordingIsLoudWhereTheFirstCutHappensAndSilentBeforeTheStart) {
    Folder folder("wav");
    uint64_t firstCut = 0;
    // The probe has its own store, so the recorded run below also begins on fresh settings and its
    // first cut falls on the same frame.
    PlayFirstRun(folder.File("probe.store"), 900, [](app::GameSession&) {}, &firstCut);
    // Still zero if nothing was cut or the helper gave up early; there would be no moment to
    // listen at.
    ASSERT_GT(firstCut, 0u);

    app::AppOptions options;
    options.headless = true;
    options.frames = 900;
    options.inputPath = FirstRun;
    options.settingsPath = folder.File("settings.store");
    options.audioOutPath = folder.File("run.wav");
    ASSERT_EQ(app::RunHeadless(options), 0);
    const std::vector<int16_t> samples = ReadWavSamples(options.audioOutPath);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(15 * eng::AudioSampleRate)) << "900 frames: 15 s";

    // At 60 frames a second, a first cut on frame 300 lies at 5 s, and the window runs from 4.95
    // to 5.25 s.
    const double cutAt = static_cast<double>(firstCut) / 60.0;
    const Level cut = LevelOf(samples, cutAt - 0.05, cutAt + 0.25);
    EXPECT_GT(cut.peak, 4000) << "at " << cutAt << " s";
    EXPECT_GT(cut.rms, 500.0) << "at " << cutAt << " s";
    EXPECT_EQ(LevelOf(samples, 0.0, 0.4).peak, 0) << "nothing sounds before the start tap";
}

TEST(SoundRun, AnUnwritableRecordingStopsTheRunBeforeItStarts) {
    app::AppOptions options;
    options.headless = true;
    options.frames = 10;
    options.audioOutPath = "/no/such/folder/run.wav";
    options.settingsPath = "/no/such/folder/settings.store";
    EXPECT_EQ(app::RunHeadless(options), 2);
}

// The switch sits above the start screen: pressing it flips sound and does not start the run.
TEST(SoundRun, TheSwitchButtonFlipsSoundWithoutStartingTheRun) {
    Folder folder("button");
    app::AppOptions options;
    options.headless = true;
    options.settingsPath = folder.File("settings.store");
    eng::InputScript script;
    std::string error;
    // Both taps hit the same spot; the two runs of 30 frames put one tap in each, so the switch
    // can be looked at in between.
    ASSERT_TRUE(script.Parse("tap 10 0.096 0.875\ntap 40 0.096 0.875\n", error)) << error;
    app::GameSession session(options);
    ASSERT_TRUE(session.Start(error)) << error;
    eng::HeadlessHost host(session.Engine(), session.Touches());
    host.SetScript(&script);
    host.Run(30);
    EXPECT_FALSE(game::SoundManager::IsSoundOn());
    ASSERT_NE(session.Engine().FindByName("SoundButton"), nullptr);
    EXPECT_TRUE(session.Engine().FindByName("SoundButton")->FindChild("Off")->IsActiveSelf());
    EXPECT_NE(session.Engine().FindByName("FullscreenButton"), nullptr) << "the start screen is still up";
    host.Run(30);
    EXPECT_TRUE(game::SoundManager::IsSoundOn());
    EXPECT_TRUE(session.Engine().FindByName("SoundButton")->FindChild("On")->IsActiveSelf());
    eng::AudioSystem& audio = *session.Engine().Find<eng::AudioSystem>();
    // The tap that turned sound off is not counted, as the switch was already off when it would
    // have sounded.
    EXPECT_EQ(Count(audio, game::SoundType::Tap), 1) << "the tap that turned sound back on";
}

TEST(SoundRun, TheSwitchTurnedOffStaysOffAfterARestart) {
    Folder folder("switch");
    const std::string store = folder.File("settings.store");
    {
        // The block ends this session before the next one opens the same store.
        app::AppOptions options;
        options.headless = true;
        options.settingsPath = store;
        app::GameSession session(options);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        game::SoundManager::SetSoundOn(false);
    }
    PlayFirstRun(store, 900, [](app::GameSession& session) {
        eng::AudioSystem& audio = *session.Engine().Find<eng::AudioSystem>();
        // Shows that there were cuts to hear, so the silence checked below comes from the switch.
        EXPECT_GT(eng::Stats::Get("cuts"), 0);
        EXPECT_FALSE(game::SoundManager::IsSoundOn());
        // A paused or counting-only audio layer still counts plays, so zero here means that none
        // was even asked of it.
        EXPECT_EQ(audio.TotalPlays(), 0);
        EXPECT_EQ(audio.HeadlessOutput().PeakSample(), 0);
    });
}

}  // namespace
