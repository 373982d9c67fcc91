// The input script's parser: what a good script turns into, and how a bad one is refused
// (one short message naming the line, never an echo of a huge or binary line, never memory
// that grows beyond what the file's size can justify).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

namespace eng {
namespace {

using Action = InputScript::Action;

TEST(InputScript, EachVerbBecomesItsTouches) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a comment\n"
                             "tap 3 0.5 0.25\n"
                             "\n"
                             "down 10 0 1 2\n"
                             "move 11 1 0 2\n"
                             "up 12 2\n"
                             "drag 20 0 0 1 1 2 1\n",
                             error))
        << error;
    const auto& e = script.Events();
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(e[0].frame, 3u);
    EXPECT_EQ(e[0].action, Action::Down);
    EXPECT_EQ(e[1].frame, 4u);
    EXPECT_EQ(e[1].action, Action::Up);
    EXPECT_EQ(e[2].id, 2);
    EXPECT_EQ(e[4].action, Action::Up);
    EXPECT_EQ(e[4].id, 2);
    // The drag: press at 20, moves at 21 and 22 (half way, then the end), release at 23.
    EXPECT_EQ(e[5].frame, 20u);
    EXPECT_EQ(e[6].frame, 21u);
    EXPECT_FLOAT_EQ(e[6].at.x, 0.5f);
    EXPECT_EQ(e[7].frame, 22u);
    EXPECT_FLOAT_EQ(e[7].at.y, 1.0f);
    EXPECT_EQ(e[8].frame, 23u);
    EXPECT_EQ(e[8].action, Action::Up);
    EXPECT_EQ(script.LastFrame(), 23u);
}

// What editors leave in a text file is read as the same script.
TEST(InputScript, AByteOrderMarkTabsAndCrlfLineEndsAreFine) {
    InputScript plain, edited;
    std::string error;
    ASSERT_TRUE(plain.Parse("tap 3 0.5 0.25\ndown 5 0.1 0.2\nup 6\n", error)) << error;
    ASSERT_TRUE(edited.Parse("\xEF\xBB\xBFtap 3 0.5 0.25\r\n\tdown\t5  0.1 0.2 \r\nup 6", error)) << error;
    ASSERT_EQ(plain.Events().size(), edited.Events().size());
    for (std::size_t n = 0; n < plain.Events().size(); ++n) {
        EXPECT_EQ(plain.Events()[n].frame, edited.Events()[n].frame);
        EXPECT_EQ(plain.Events()[n].at.x, edited.Events()[n].at.x);
    }
}

TEST(InputScript, ABadLineIsRefusedWithItsNumberAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump 3 0.5 0.5", "line 1: unknown verb"},
        {"tap 0 0.5 0.5", "line 1: expected a frame number from 1"},
        {"tap 2000000000 0.5 0.5", "line 1: expected a frame number from 1"},
        {"tap 3x 0.5 0.5", "line 1: expected a frame number from 1"},
        {"\n\ntap 3 1.5 0.5", "line 3: tap needs x and y in 0..1"},
        {"tap 3 nan 0.5", "line 1: tap needs x and y in 0..1"},
        {"tap 3 0.5", "line 1: tap needs x and y in 0..1"},
        // Trailing garbage once read as a silent id 0 or was ignored.
        {"tap 3 0.5 0.5 junk", "line 1: unexpected text after tap's x and y"},
        {"tap 3 0.5 0.5x", "line 1: tap needs x and y in 0..1"},
        {"down 3 0.5 0.5 1 2", "line 1: expected at most a touch id"},
        {"down 3 0.5 0.5 one", "line 1: expected at most a touch id"},
        {"down 3 0.5 0.5 -1", "line 1: expected at most a touch id"},
        {"up 3 99999999999", "line 1: expected at most a touch id"},
        {"drag 3 0 0 1 1 0", "line 1: drag needs x0 y0 x1 y1 in 0..1 and a frame count from 1 to 100000"},
        {"drag 3 0 0 1 1 100001", "line 1: drag needs"},
        {"drag 3 0 0 1 1 10 2 more", "line 1: expected at most a touch id (0 to 1000000) after the frame count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_TRUE(script.Events().empty());
    }
}

// A 20 MB line was echoed whole, and binary bytes raw.
TEST(InputScript, TheLineInAnErrorIsCutAndItsOddBytesEscaped) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse("tap 1 0.5 0.5 " + std::string(20 << 20, 'z'), error));
    EXPECT_LT(error.size(), 200u);
    EXPECT_NE(error.find("zzz...\")"), std::string::npos) << error;

    EXPECT_FALSE(script.Parse(std::string("j\x01\xff\x1b[2J 1 0 0", 13), error));
    EXPECT_EQ(error, "line 1: unknown verb (use tap, down, move, up or drag) (\"j\\x01\\xFF\\x1B[2J 1 0 0\")");
}

// Each drag line may ask for 100 000 frames: a 30 KB script once asked for gigabytes.
TEST(InputScript, AScriptOfLongDragsIsRefusedBeforeItTakesTheMemory) {
    std::string text;
    for (int n = 0; n < 1000; ++n) text += "drag 1 0 0 1 1 100000\n";
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(text, error));
    EXPECT_NE(error.find("the script asks for more than 1048576 touch events (a drag makes one per frame)"),
              std::string::npos)
        << error;
    EXPECT_TRUE(script.Events().empty());
    // Ten such drags fit.
    text.resize(10 * std::string("drag 1 0 0 1 1 100000\n").size());
    EXPECT_TRUE(script.Parse(text, error)) << error;
    EXPECT_EQ(script.Events().size(), 10u * 100002u);
}

class InputScriptFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "pf_input_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string folder_;
};

// "--input DIR" once ran with no touches and said nothing.
TEST_F(InputScriptFile, OnlyAReadableRegularFileLoads) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Load(folder_, error));
    EXPECT_EQ(error, "cannot read input script " + folder_ + ": it is not a regular file");
    EXPECT_FALSE(script.Load(folder_ + "/absent", error));
    EXPECT_EQ(error, "cannot read input script " + folder_ + "/absent: No such file or directory");
    std::string pipe = folder_ + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_FALSE(script.Load(pipe, error)) << "a pipe must not hang the run";
    EXPECT_EQ(error, "cannot read input script " + pipe + ": nothing writes to that pipe");

    std::string good = folder_ + "/touches.input";
    std::ofstream(good) << "tap 2 0.5 0.5\n";
    EXPECT_TRUE(script.Load(good, error)) << error;
    EXPECT_EQ(script.Events().size(), 2u);
    std::ofstream(good) << "tap 2 0.5 0.5\ntap 1\n";
    EXPECT_FALSE(script.Load(good, error));
    EXPECT_EQ(error, good + ": line 2: tap needs x and y in 0..1 (\"tap 1\")");
}

// A script from a pipe (a process substitution, <(...)) was once refused as "not a regular
// file": it is read to its end, as a file is.
TEST_F(InputScriptFile, APipeIsReadToItsEnd) {
    const std::string pipe = folder_ + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // The writer has written and gone; a reader held open keeps what it wrote in the pipe.
    const int holder = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string text = "tap 30 0.5 0.5\ndrag 40 0.1 0.1 0.9 0.9 10\n";
    ASSERT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(writer);
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Load(pipe, error)) << error;
    EXPECT_EQ(script.Events().size(), 2u + 12u);
    ::close(holder);
}

}  // namespace
}  // namespace eng
