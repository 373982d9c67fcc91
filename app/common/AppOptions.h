// The command line of paperfall: every flag, its help text and its checks in one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/common/FreshStore.h"
#include "engine/input/Input.h"

namespace app {

struct AppOptions {
    bool help = false;
    bool headless = false;
    bool verbose = false;
    bool report = false;
    bool bot = false;                   // headless: a bot plays
    bool botLikeAPerson = false;        // the bot reacts late, aims roughly and swipes short, as a new player does
    bool autoplay = false;              // the whole game plays itself, levels in a row (in the window: a demo)
    bool person = false;                // with --autoplay: played as a person plays (hands, pace, shopping)
    int levels = 1;                     // with --autoplay: how many
    bool levelsGiven = false;           // --levels was on the command line
    bool demoStore = false;             // a store that starts empty and keeps nothing (a demo's)
    std::string replayPath;             // headless: an autoplay's recording, played back
    std::string recordPath;             // with --bot: the bot's touches, written as a touch script
    uint64_t seed = 1;
    std::optional<uint64_t> frames;     // headless: how many frames (default 600)
    std::string inputPath;              // headless: scripted touches
    std::string settingsPath;           // default: $PAPERFALL_SETTINGS, else the user's data folder
    std::string scene;                  // start scene by name or build index (default: 0)
    std::string screenshotPath;         // headless: PNG of the last frame
    std::string audioOutPath;           // headless: WAV of the first seconds of sound
    std::string storeTracePath;         // a second journal of every store write (the kill tests)
    int width = 540;                    // window or offscreen size in pixels
    int height = 960;
    std::vector<FreshStoreEntry> freshStore;   // values a new store starts with (--fresh-store)
    std::string uiDumpPath;             // headless: the interface's layout on the last frame, as JSON
    eng::ScreenInsets safeArea;         // the screen's edges a notch or a home bar hides, pixels (--safe-area)
};

// Parses argv and checks the flags together (--record needs --bot) and the files they name
// (--input readable, --record, --screenshot and --ui-dump writable), before anything runs. On a bad flag
// returns false with a one-line message in error.
bool ParseOptions(int argc, char** argv, AppOptions& options, std::string& error);
std::string HelpText();

}  // namespace app
