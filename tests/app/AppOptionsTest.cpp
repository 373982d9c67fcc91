// The command line is checked as a whole before anything runs: every flag that would silently
// do the wrong thing (an empty path, a folder as a script, an unwritable output) is refused
// with one line.
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/common/AppOptions.h"
#include "tests/app/AppTestFolder.h"

namespace {

using app::test::AppTestFolder;
using app::test::WriteText;

bool Parse(std::vector<std::string> args, app::AppOptions& options, std::string& error) {
    args.insert(args.begin(), "paperfall");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(AppOptions, FlagsThatWouldDoTheWrongThingAreRefused) {
    AppTestFolder folder("options");
    const std::string script = folder / "touches.input";
    WriteText(script, "tap 2 0.5 0.5\n");
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--headless", "--input", script, "--settings", folder / "s.store"}, ""},
        {{"--bot", "--record", folder / "bot.input"}, ""},
        {{"--screenshot=" + folder / "shot.png"}, ""},
        {{"--record", "/dev/stdout", "--bot"}, ""},
        // "--settings=" and an empty --settings once opened the player's real save.
        {{"--settings="}, "--settings needs a value, got an empty one"},
        {{"--settings", ""}, "--settings needs a value, got an empty one"},
        {{"--input", ""}, "--input needs a value, got an empty one"},
        {{"--record=", "--bot"}, "--record needs a value, got an empty one"},
        {{"--screenshot", ""}, "--screenshot needs a value, got an empty one"},
        {{"--scene="}, "--scene needs a value, got an empty one"},
        // Once refused only after the store had been opened and an event written.
        {{"--record", folder / "bot.input"}, "--record needs --bot or --autoplay"},
        {{"--autoplay", "--levels", "3", "--record", folder / "auto.rec"}, ""},
        {{"--autoplay", "--levels", "0"}, "--levels needs a whole number from 1 to 100000, got '0'"},
        {{"--replay", script, "--autoplay"}, "--replay plays a recording alone, without --autoplay, --bot, --input or --record"},
        // A folder as the script once ran with no touches.
        {{"--input", folder.Path()}, "--input " + folder.Path() + ": it is not a regular file"},
        {{"--input", folder / "absent"}, "--input " + folder / "absent" + ": cannot read it (No such file or directory)"},
        // Outputs that fail only after the whole run.
        {{"--bot", "--record", folder / "no/such/bot.input"},
         "--record " + folder / "no/such/bot.input" + ": cannot write there (No such file or directory)"},
        {{"--screenshot", folder.Path()}, "--screenshot " + folder.Path() + ": it is a folder, not a file"},
        {{"--screenshot", script + "/shot.png"}, "--screenshot " + script + "/shot.png: cannot write there (Not a directory)"},
        {{"--seed", "1\x1b[2J"}, "--seed needs a whole number, got '1\\x1B[2J'"},
        // The layout dump is an output like the screenshot; the safe area four insets that leave a screen.
        {{"--ui-dump", folder / "ui.json", "--safe-area", "0,132,0,34.5"}, ""},
        {{"--ui-dump="}, "--ui-dump needs a value, got an empty one"},
        {{"--ui-dump", folder.Path()}, "--ui-dump " + folder.Path() + ": it is a folder, not a file"},
        {{"--safe-area", "0,132,0"}, "--safe-area needs four pixel counts from 0 to 8192 as L,T,R,B, got '0,132,0'"},
        {{"--safe-area", "0,-1,0,0"}, "--safe-area needs four pixel counts from 0 to 8192 as L,T,R,B, got '0,-1,0,0'"},
        {{"--safe-area", "0,1,0,0,5"}, "--safe-area needs four pixel counts from 0 to 8192 as L,T,R,B, got '0,1,0,0,5'"},
        {{"--safe-area", "0,nan,0,0"}, "--safe-area needs four pixel counts from 0 to 8192 as L,T,R,B, got '0,nan,0,0'"},
        {{"--safe-area", "0,500,0,460"}, "--safe-area leaves nothing of a 540 x 960 screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        app::AppOptions options;
        std::string error;
        EXPECT_EQ(Parse(c.args, options, error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

TEST(AppOptions, AnUnwritableFolderIsRefusedUpFront) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
    AppTestFolder folder("options-ro");
    ::mkdir((folder / "readonly").c_str(), 0555);
    app::AppOptions options;
    std::string error;
    EXPECT_FALSE(Parse({"--screenshot", folder / "readonly/shot.png"}, options, error));
    EXPECT_EQ(error, "--screenshot " + folder / "readonly/shot.png" + ": cannot write there (Permission denied)");
}

}  // namespace
