// The autoplay's recording file: its compact touches play as the touch script they stand for,
// it reads back as written, and a file from another version or a damaged one is refused with
// one line saying which.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/common/Recording.h"
#include "app/common/RecordingPlayer.h"
#include "app/common/RecordingWriter.h"
#include "engine/input/InputScript.h"

namespace {

namespace fs = std::filesystem;

// Returns the path so that a call can stand inside LoadRecording's arguments. If the file cannot
// be opened the test is marked failed but runs on, and the path is returned all the same. Empty
// text leaves an empty file, which the "empty" case below needs.
std::string Write(const fs::path& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path.string();
}

// A few touches as the bot makes them: a tap, a held finger that moves, stays and moves on.
app::RecordingWriter Touches() {
    // Frames are absolute numbers here, while Body() writes each as the distance from the line
    // before: 30, then 31 as 1, then 40 as 9.
    app::RecordingWriter w;
    w.Down(30, "0.500000 0.500000");
    w.Up(31);
    w.Down(40, "0.500000 0.250000");
    w.Move(41, "0.612345 0.250000");
    // The finger stays where frame 41 put it, so this comes out as a bare "m1". The next move
    // falls in the same frame and comes out as "m0" with its new place.
    w.Move(42, "0.612345 0.250000");
    w.Move(42, "0.700000 0.300000");
    w.Up(45);
    // Down again in the frame of the lift: the distance is 0, and the two events must keep their
    // order.
    w.Down(45, "1.000000 0.000000");
    w.Up(46);
    return w;
}

// The touches the tracker gives each frame, as the engine samples them.
std::vector<eng::InputState> Sampled(const std::function<void(uint64_t, eng::TouchTracker&)>& feed, uint64_t frames) {
    eng::TouchTracker tracker;
    tracker.SetScreenSize({540.0f, 960.0f});
    std::vector<eng::InputState> states;
    // Frames count from 1, so states[i] belongs to frame i + 1. The feed comes before the sample,
    // or a frame's touches would show up one state late.
    for (uint64_t frame = 1; frame <= frames; ++frame) {
        feed(frame, tracker);
        eng::InputState state;
        tracker.Sample(state);
        states.push_back(state);
    }
    return states;
}

bool Same(const eng::InputState& a, const eng::InputState& b) {
    // Floats are compared with no tolerance, because both feeds should give the tracker the very
    // same numbers. The touch counts have to agree before the loop below, which reads b up to a's
    // count.
    if (a.touchCount != b.touchCount || a.pointerDown != b.pointerDown || a.pointerHeld != b.pointerHeld ||
        a.pointerUp != b.pointerUp || a.pointerPosition.x != b.pointerPosition.x || a.pointerPosition.y != b.pointerPosition.y)
        return false;
    for (int i = 0; i < a.touchCount; ++i) {
        const eng::Touch &s = a.GetTouch(i), &t = b.GetTouch(i);
        if (s.id != t.id || s.phase != t.phase || s.position.x != t.position.x || s.position.y != t.position.y ||
            s.deltaPosition.x != t.deltaPosition.x || s.deltaPosition.y != t.deltaPosition.y)
            return false;
    }
    return true;
}

}  // namespace

// The compact lines are the touch script's down/move/up lines, frame for frame and bit for bit.
TEST(Recording, ItsTouchesPlayAsTheTouchScriptTheyStandFor) {
    const app::RecordingWriter w = Touches();
    // The distances add up to the last touch's frame: 30+1+9+1+1+0+3+0+1 = 46, which Check gives
    // back as last. Closing zeros are dropped, so 0.500000 is written 0.5 and 1.000000 is written
    // 1.
    EXPECT_EQ(w.Body(), "d30 0.5 0.5\nu1\nd9 0.5 0.25\nm1 0.612345 0.25\nm1\nm0 0.7 0.3\nu3\nd0 1 0\nu1\n");
    EXPECT_EQ(w.Events(), 9u);
    uint64_t events = 0, last = 0;
    std::string error;
    ASSERT_TRUE(app::RecordingPlayer::Check(w.Body(), events, last, error)) << error;
    EXPECT_EQ(events, 9u);
    EXPECT_EQ(last, 46u);

    eng::InputScript script;
    ASSERT_TRUE(script.Parse("down 30 0.500000 0.500000\nup 31\ndown 40 0.500000 0.250000\nmove 41 0.612345 0.250000\n"
                             "move 42 0.612345 0.250000\nmove 42 0.700000 0.300000\nup 45\ndown 45 1.000000 0.000000\nup 46\n",
                             error))
        << error;
    app::RecordingPlayer player(w.Body());
    // Fifty frames go four past the last lift at 46, so a finger that one feed left down would
    // show as a difference too.
    const auto fromScript = Sampled([&](uint64_t f, eng::TouchTracker& t) { script.Feed(f, t); }, 50);
    const auto fromRecording = Sampled([&](uint64_t f, eng::TouchTracker& t) { player.Feed(f, t); }, 50);
    for (std::size_t i = 0; i < fromScript.size(); ++i) EXPECT_TRUE(Same(fromScript[i], fromRecording[i])) << "frame " << i + 1;
}

TEST(Recording, ReadsBackWhatWasWrittenAndRefusesAnotherVersionOrADamagedFile) {
    // The process id keeps test processes that run side by side out of each other's files. The
    // folder is emptied first because a failed ASSERT returns before the removal at the end.
    const fs::path folder = fs::temp_directory_path() / ("paperfall-recording-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const app::RecordingWriter w = Touches();
    const app::Recording made{app::GameVersion, 7, 1234, 3, w.Events(), w.Body()};
    const std::string good = app::RecordingText(made);

    app::Recording back;
    std::string error;
    ASSERT_TRUE(app::LoadRecording(Write(folder / "good", good), back, error)) << error;
    EXPECT_EQ(back.seed, 7u);
    EXPECT_EQ(back.frames, 1234u);
    EXPECT_EQ(back.levels, 3);
    EXPECT_EQ(back.events, 9u);
    EXPECT_EQ(back.touches, made.touches);

    // The rest of the text stays as it was, and the message must name the version rather than
    // speak of damage.
    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find(app::GameVersion), std::string(app::GameVersion).size(), "paperfall-1");
    std::string touched = good;
    // "m3" still has the shape of a move that stays in place, and the number of lines is
    // unchanged, so it is the checksum that has to notice.
    touched[touched.rfind("u3")] = 'm';
    // Damage that keeps its checksum: the file was written so, by a fault or by hand.
    auto withTouches = [&](std::string touches, uint64_t events = 9, uint64_t frames = 1234) {
        // Callers pass the number of lines they give as events, so that a wrong count does not
        // hide the fault under test. Only the "count" case disagrees on purpose, with 10 for nine
        // touches.
        return app::RecordingText({app::GameVersion, 7, frames, 3, events, std::move(touches)});
    };
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // Line numbers in the messages count from the first touch, not from the top of the file. In
    // "far" the lift lands on 999999999 + 2 = 1000000001, one past the frame the message names. In
    // "frames" the last touch at 46 lies beyond the header's 40.
    const Case cases[] = {
        {"version", otherVersion, "was made by paperfall-1"},
        {"touched", touched, "do not match their checksum"},
        {"cut", good.substr(0, good.size() - 4), "do not match their checksum"},
        {"header", "# paperfall autoplay recording\n# version x seed\n", "header does not read"},
        {"script", "down 30 0.5 0.5\nup 31\n", "is not an autoplay recording"},
        {"empty", "", "is not an autoplay recording"},
        {"verb", withTouches("d30 0.5 0.5\nx1\n", 2), "line 2: expected d, m or u"},
        {"place", withTouches("d30 0.5 1.5\n", 1), "line 1: expected x and y in 0..1"},
        {"nowhere", withTouches("d30\n", 1), "line 1: a finger goes down somewhere"},
        {"trailing", withTouches("d30 0.5 0.5 7\n", 1), "line 1: expected x and y in 0..1"},
        {"lift", withTouches("d30 0.5 0.5\nu1 0.5 0.5\n", 2), "line 2: nothing may follow a lift's frames"},
        {"no finger", withTouches("m30 0.5 0.5\n", 1), "line 1: the finger is not down"},
        {"frame 0", withTouches("d0 0.5 0.5\n", 1), "line 1: the first frame is 1"},
        {"far", withTouches("d999999999 0.5 0.5\nu2\n", 2, 1000000000), "up to frame 1000000000"},
        {"blank", withTouches("d30 0.5 0.5\n\nu1\n", 2), "line 2: an empty line"},
        {"count", withTouches(w.Body(), 10), "it holds 9 touches up to frame 46, its header 10 in 1234 frames"},
        {"frames", withTouches(w.Body(), 9, 40), "it holds 9 touches up to frame 46, its header 9 in 40 frames"},
    };
    for (const Case& c : cases) {
        // Cleared so that a refusal without a message cannot pass on the words of the case before.
        error.clear();
        EXPECT_FALSE(app::LoadRecording(Write(folder / c.name, c.text), back, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
    // No case writes a file of this name, so this is the refusal for a file that cannot be opened.
    EXPECT_FALSE(app::LoadRecording((folder / "missing").string(), back, error));
    EXPECT_NE(error.find("cannot read the recording"), std::string::npos) << error;
    fs::remove_all(folder);
}

// A header's frames were not checked against its touches: -1 and 2^64 read as the largest
// number, and 1e9 frames after a few touches replayed nothing for hours. The header reads as
// it is written, or not at all, and its frames end within the autoplay's longest quiet after
// the last touch.
TEST(Recording, AHeaderWhoseNumbersDoNotFitItsTouchesIsRefused) {
    const fs::path folder = fs::temp_directory_path() / ("paperfall-recording-header-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const app::RecordingWriter w = Touches();   // 9 touches, the last at frame 46
    const std::string good = app::RecordingText({app::GameVersion, 7, 100, 3, w.Events(), w.Body()});
    const std::string frames = "frames 100";
    // Changes the first match in a fresh copy, so the cases do not build on each other. The
    // searched words must be in the header: replace throws when find gives npos, which stops the
    // test if the header's wording changes.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The largest number of frames still read for a last touch at 46; the case with 47 in its
    // place is one too many.
    const std::string lastFrames = "frames " + std::to_string(46 + app::MaxFramesAfterLastTouch);
    const std::string unreadable = "its header does not read";
    struct Case {
        std::string text;
        std::string says;   // empty: read
    };
    // The checksum line is not recomputed, yet changed frames such as 46 are to be read, so the
    // checksum does not vouch for that number and the header needs checks of its own.
    // 18446744073709551616 is 2^64 and would wrap to 0; 18446744073709551615 is what -1 becomes
    // when unsigned. 1000000000 reads as a number and is refused only against the touches, while
    // 1000000001 does not read at all.
    const Case cases[] = {
        {good, ""},
        {with(frames, lastFrames), ""},
        {with(frames, "frames 46"), ""},
        {with(frames, "frames -1"), unreadable},
        {with(frames, "frames 18446744073709551616"), unreadable},
        {with(frames, "frames 18446744073709551615"), unreadable},
        {with(frames, "frames +100"), unreadable},
        {with(frames, "frames 0"), unreadable},
        {with(frames, "frames 1000000001"), unreadable},
        {with(frames, "frames 1000000000"), "it holds 9 touches up to frame 46, its header 9 in 1000000000 frames"},
        {with(frames, "frames " + std::to_string(47 + app::MaxFramesAfterLastTouch)), "its header 9 in"},
        {with(frames, "frames 45"), "it holds 9 touches up to frame 46, its header 9 in 45 frames"},
        {with("levels 3", "levels 0"), unreadable},
        {with("levels 3", "levels -3"), unreadable},
        {with("levels 3", "levels 100001"), unreadable},
        {with("seed 7", "seed -7"), unreadable},
        {with("events 9", "events 18446744073709551617"), unreadable},
        {with(" seed", "  seed"), unreadable},
        {with("checksum ", "checksum 0"), unreadable},   // 17 digits
        {with("\nd30", " \nd30"), unreadable},
        {with("\nd30", " extra\nd30"), unreadable},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Names the case by its header alone, since the touches are the same in all of them.
        SCOPED_TRACE(c.text.substr(0, c.text.find("\nd30")));
        app::Recording back;
        std::string error;
        const bool read = app::LoadRecording(Write(folder / ("case" + std::to_string(i)), c.text), back, error);
        EXPECT_EQ(read, c.says.empty()) << error;
        if (!c.says.empty()) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
    fs::remove_all(folder);
}
