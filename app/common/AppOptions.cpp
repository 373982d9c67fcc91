// Flag parsing: "--name value" or "--name=value"; every flag is listed in the table below.
#include "app/common/AppOptions.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/common/OutputPaths.h"
#include "content/Content.h"
#include "engine/core/Log.h"  // Required for: PrintableExcerpt
#include "engine/store/SettingsStore.h"  // Required for: DefaultSettingsPath

namespace app {
namespace {

// Turns the command line into an AppOptions, refuses flags that cannot work together, and prints
// the help from the same table that drives the parsing. ParseOptions splits each argument into
// name and value, finds its row in Flags() and lets the row's apply function check the value and
// store it. Once all arguments are read, CheckTogether looks at what depends on several flags or
// on the file system, so the order of the flags does not matter there. An empty path or scene
// stands for "flag not given" throughout, which is why the rows for those flags refuse empty
// values. Parsing stops at the first failure, and options may then be partly filled.
struct Flag {
    const char* name;
    const char* value;   // nullptr: a switch
    const char* help;
    // Stores the value in the options and returns true, or returns false, which ends the parsing;
    // the string is where the message for the user goes. A switch gets an empty view, since
    // ParseOptions lets no value through to it.
    std::function<bool(AppOptions&, std::string_view, std::string&)> apply;
};

// Takes plain decimal digits only: from_chars skips no spaces and accepts no plus sign, nor a
// minus for an unsigned type. A number too large for 64 bits fails and leaves out alone, but "12x"
// fails after out has become 12, so callers must not use out after a false.
bool ParseU64(std::string_view text, uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Comparing end with the end of the text is what refuses trailing characters: for "12x"
    // from_chars itself reports success and just stops at the x.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A pixel count: whole digits with an optional fraction ("34", "34.5"), from 0 to 8192.
bool ParsePixels(std::string_view text, float& out) {
    // Without a dot, find gives npos and substr(0, npos) is the whole text, so "34" needs no case
    // of its own here.
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    // The npos case must be kept apart: npos + 1 wraps to 0, and "34" would be read as its own
    // fraction, giving 34.34.
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    uint64_t w = 0;
    // Digits are required on both sides of a dot, so ".5" and "5." are refused. The limit is
    // tested on the integer, before any conversion to floating point.
    if (!ParseU64(whole, w) || w > 8192 || (dot != std::string_view::npos && fraction.empty())) return false;
    double value = static_cast<double>(w), scale = 0.1;
    // Each digit adds a tenth of the weight of the one before: "34.25" goes 34, 34.2, 34.25. At
    // most six digits are added up; a longer fraction is refused after the loop, not rounded.
    for (const char c : fraction.substr(0, 6)) {
        if (c < '0' || c > '9') return false;
        value += (c - '0') * scale;
        scale *= 0.1;
    }
    // The range is tested again because the fraction can carry a value past it: "8192.5" passes
    // the test on the whole part and is stopped here, while "8192.0" is accepted.
    if (fraction.size() > 6 || value > 8192.0) return false;
    out = static_cast<float>(value);
    return true;
}

// "L,T,R,B": four pixel counts.
bool ParseInsets(std::string_view text, eng::ScreenInsets& out) {
    float values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The first three numbers need a comma after them, and the fourth takes all that is left.
        // With "1,2,3,4,5" the fourth piece is "4,5", which ParsePixels refuses, so too many
        // numbers fail just as too few do.
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos || !ParsePixels(text.substr(0, comma), values[i])) return false;
        text = i < 3 ? text.substr(comma + 1) : std::string_view();
    }
    // Written only once all four have parsed, so a bad list leaves the earlier insets as they
    // were.
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

bool ParseSize(std::string_view text, int& out, int low, int high) {
    uint64_t v = 0;
    // Both limits are inclusive and are compared as 64-bit values before the cast to int, so a
    // huge number cannot wrap into the range. low must not be negative: converted to unsigned it
    // would become enormous and refuse everything.
    if (!ParseU64(text, v) || v < static_cast<uint64_t>(low) || v > static_cast<uint64_t>(high)) return false;
    out = static_cast<int>(v);
    return true;
}

// "--settings=" once meant the player's real save: an empty value is refused.
bool NoEmpty(const char* flag, std::string& error) {
    // The result is false in every case, so a row can fill in the message and fail in one return
    // statement.
    error = std::string(flag) + " needs a value, got an empty one";
    return false;
}

std::string Shown(const std::string& path) { return eng::PrintableExcerpt(path, 200); }

// A file the run will write at its end: checked before anything runs, so that a bad place
// fails at once rather than after the whole run.
bool CheckWritable(const char* flag, const std::string& path, std::string& error) {
    return CheckWritableOutput(flag, path, error);
}

bool CheckReadable(const char* flag, const std::string& path, std::string& error) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted. access then asks about
    // read permission without opening the file.
    if (::stat(path.c_str(), &st) != 0 || ::access(path.c_str(), R_OK) != 0) {
        error = std::string(flag) + " " + Shown(path) + ": cannot read it (" + std::strerror(errno) + ")";
        return false;
    }
    // A directory can pass both tests above, so the kind of file is checked separately.
    if (!S_ISREG(st.st_mode)) {
        error = std::string(flag) + " " + Shown(path) + ": it is not a regular file";
        return false;
    }
    return true;
}

// A touch script may come from a pipe too ("-" is standard input, <(...) a process's output):
// it is read to its end under the same cap as a file.
bool CheckScriptReadable(const std::string& path, std::string& error) {
    // Nothing is looked up for "-", so a file of that very name has to be given as "./-".
    if (path == "-") return true;
    struct stat st {};
    // Pipes, sockets and character devices are only asked for read permission. None is opened
    // here, because bytes taken from a pipe by a check would be gone when the script is read. A
    // missing path or any other kind falls through to CheckReadable, which words the error.
    if (::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode))) {
        if (::access(path.c_str(), R_OK) == 0) return true;
        error = std::string("--input ") + Shown(path) + ": cannot read it (" + std::strerror(errno) + ")";
        return false;
    }
    return CheckReadable("--input", path, error);
}

// The store the run would open, as the session finds it.
std::string StorePathOf(const AppOptions& o) {
    return o.settingsPath.empty() ? eng::DefaultSettingsPath() : o.settingsPath;
}

// A demo's store, or a replay's without --settings: one that starts empty and keeps nothing.
bool OnDemoStore(const AppOptions& o) { return o.demoStore || (o.autoplay && !o.headless); }

// What no single flag can check: flags that need each other, and the files they name.
bool CheckTogether(const AppOptions& o, std::string& error) {
    // Help wins over conflicts between flags and over missing files, but not over a flag that
    // failed to parse: ParseOptions has already returned by then.
    if (o.help) return true;
    if (!o.recordPath.empty() && !o.bot && !o.autoplay) {
        error = "--record needs --bot or --autoplay";
        return false;
    }
    if (o.person && !o.autoplay) {
        error = "--person needs --autoplay";
        return false;
    }
    // This comes before the file checks, so a conflict between flags is reported even when the
    // recording is missing too.
    if (!o.replayPath.empty() && (o.autoplay || o.bot || !o.inputPath.empty() || !o.recordPath.empty())) {
        error = "--replay plays a recording alone, without --autoplay, --bot, --input or --record";
        return false;
    }
    // A replay goes through the plain file check, so unlike --input it takes neither "-" nor a
    // pipe.
    if (!o.replayPath.empty() && !CheckReadable("--replay", o.replayPath, error)) return false;
    if (!o.inputPath.empty() && !CheckScriptReadable(o.inputPath, error)) return false;
    if (!o.recordPath.empty() && !CheckWritable("--record", o.recordPath, error)) return false;
    if (!o.screenshotPath.empty() && !CheckWritable("--screenshot", o.screenshotPath, error)) return false;
    // Checked here and not in the --safe-area row, because --width or --height may follow it on
    // the command line. Edges that just meet are refused as well: with the default width of 540,
    // insets of 270 left and 270 right add up to 540 and leave no column.
    if (o.safeArea.left + o.safeArea.right >= static_cast<float>(o.width) ||
        o.safeArea.top + o.safeArea.bottom >= static_cast<float>(o.height)) {
        error = "--safe-area leaves nothing of a " + std::to_string(o.width) + " x " + std::to_string(o.height) +
                " screen";
        return false;
    }
    if (!o.audioOutPath.empty() && !CheckWritable("--audio-out", o.audioOutPath, error)) return false;
    if (!o.storeTracePath.empty() && !CheckWritable("--store-trace", o.storeTracePath, error)) return false;
    if (!o.uiDumpPath.empty() && !CheckWritable("--ui-dump", o.uiDumpPath, error)) return false;
    // The outputs are compared as a group with the input files and the settings store. Paths not
    // given are passed along as empty strings.
    if (!CheckOutputsSpareKeptFiles({{"--record", o.recordPath}, {"--screenshot", o.screenshotPath},
                                     {"--audio-out", o.audioOutPath}, {"--store-trace", o.storeTracePath},
                                     {"--ui-dump", o.uiDumpPath}},
                                    {{"--input", o.inputPath}, {"--replay", o.replayPath}}, StorePathOf(o), error))
        return false;
    // Index 0 is a valid scene, so only a negative result means that the name was not found.
    if (!o.scene.empty() && content::FindShippedScene(o.scene) < 0) {
        error = "no scene named '" + eng::PrintableExcerpt(o.scene, 60) + "'; scenes: " + content::ShippedSceneNames();
        return false;
    }
    // Refused before the store is opened, so that a save is not even read (nor repaired).
    struct stat st {};
    // Anything at that path counts as an existing store. A demo store is exempt, as the settings
    // file is not what it plays on: --autoplay in a window skips this test, while --autoplay
    // --headless does not.
    if (!o.freshStore.empty() && !OnDemoStore(o) &&
        ::stat(StorePathOf(o).c_str(), &st) == 0) {
        error = "--fresh-store seeds new stores only, and '" + Shown(StorePathOf(o)) + "' already exists";
        return false;
    }
    return true;
}

const std::vector<Flag>& Flags() {
    // Built on the first call and never changed afterwards, so the pointers ParseOptions takes
    // into it stay valid. The order of the rows is the order of the help. In the switches, "return
    // o.x = true" both sets the option and reports success, as an assignment yields the value
    // assigned.
    static const std::vector<Flag> flags = {
        {"--help", nullptr, "show this help and exit",
         [](AppOptions& o, std::string_view, std::string&) { return o.help = true; }},
        {"--headless", nullptr, "run without a window at a fixed frame time of 1/60 s",
         [](AppOptions& o, std::string_view, std::string&) { return o.headless = true; }},
        {"--seed", "N", "seed of the game's random source (default 1)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (ParseU64(v, o.seed)) return true;
             e = "--seed needs a whole number, got '" + eng::PrintableExcerpt(v, 60) + "'";
             return false;
         }},
        {"--frames", "N", "headless: frames to run (default 600)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             // Parsed into a local first, so a refused number never reaches the options. frames
             // stays unset without this flag, which keeps "not given" apart from any number given.
             uint64_t n = 0;
             if (ParseU64(v, n) && n > 0 && n <= 100000000) {
                 o.frames = n;
                 return true;
             }
             e = "--frames needs a whole number from 1 to 100000000, got '" + eng::PrintableExcerpt(v, 60) + "'";
             return false;
         }},
        {"--input", "FILE", "headless: scripted touches (tap/down/move/up/drag lines)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (v.empty()) return NoEmpty("--input", e);
             o.inputPath = v;
             return true;
         }},
        {"--bot", nullptr, "headless: a bot plays (cuts notes, keeps clear of tax notes and bombs, takes the offer)",
         [](AppOptions& o, std::string_view, std::string&) { return o.bot = o.headless = true; }},
        {"--bot-like-a-person", nullptr, "headless: the bot plays as a new player does (late, rough, short swipes)",
         [](AppOptions& o, std::string_view, std::string&) { return o.bot = o.botLikeAPerson = o.headless = true; }},
        {"--autoplay", nullptr,
         "the game plays itself level after level, runner and idle world, by touches: with --headless it prints a "
         "line a level; in the window it is a demo (attract mode) until a click hands the game to you",
         [](AppOptions& o, std::string_view, std::string&) { return o.autoplay = true; }},
        {"--person", nullptr,
         "with --autoplay: play as a person does (the hands of --bot-like-a-person, a walking pace, no waiting out "
         "the count-down)",
         [](AppOptions& o, std::string_view, std::string&) { return o.person = true; }},
        {"--levels", "N", "with --autoplay: levels to play (default 1, in the window until a click); one JSON line each",
         [](AppOptions& o, std::string_view v, std::string& e) {
             uint64_t n = 0;
             if (ParseU64(v, n) && n > 0 && n <= 100000) {
                 // The cast cannot overflow, as n is at most 100000 here. levelsGiven tells a
                 // typed "--levels 1" from the default of 1.
                 o.levels = static_cast<int>(n);
                 o.levelsGiven = true;
                 return true;
             }
             e = "--levels needs a whole number from 1 to 100000, got '" + eng::PrintableExcerpt(v, 60) + "'";
             return false;
         }},
        {"--replay", "FILE", "headless: play back an autoplay's recording (--autoplay --record FILE)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (v.empty()) return NoEmpty("--replay", e);
             o.replayPath = v;
             return o.headless = true;
         }},
        {"--record", "FILE",
         "headless, with --bot: write the bot's touches to FILE as a touch script for --input; with --autoplay: its "
         "recording for --replay",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (v.empty()) return NoEmpty("--record", e);
             o.recordPath = v;
             // Recording forces headless, which also means that --autoplay --record no longer
             // counts as a demo in OnDemoStore: --fresh-store is then checked against the settings
             // file.
             return o.headless = true;
         }},
        {"--report", nullptr, "headless: print a JSON report of the run at the end",
         [](AppOptions& o, std::string_view, std::string&) { return o.report = true; }},
        {"--verbose", nullptr, "echo the game's log to stderr",
         [](AppOptions& o, std::string_view, std::string&) { return o.verbose = true; }},
        {"--settings", "FILE", "settings store file (default $PAPERFALL_SETTINGS or the user's data folder)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (v.empty()) return NoEmpty("--settings", e);
             o.settingsPath = v;
             return true;
         }},
        {"--fresh-store", "KEY=VALUE",
         "seed a store that does not exist yet (repeatable): --fresh-store Money=20000 --fresh-store IdleArea=2",
         [](AppOptions& o, std::string_view v, std::string& e) {
             FreshStoreEntry entry;
             if (!ParseFreshStoreEntry(v, entry, e)) return false;
             // Each use appends an entry in command-line order, and a repeated key is not merged
             // here.
             o.freshStore.push_back(entry);
             return true;
         }},
        {"--store-trace", "FILE", "append every settings write to FILE too, before the store's own (for kill tests)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (v.empty()) return NoEmpty("--store-trace", e);
             o.storeTracePath = v;
             return true;
         }},
        {"--scene", "NAME", "start in this scene, by name or build index (default 0)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (v.empty()) return NoEmpty("--scene", e);
             o.scene = v;
             return true;
         }},
        {"--screenshot", "FILE", "headless: render the last frame offscreen into this PNG",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (v.empty()) return NoEmpty("--screenshot", e);
             o.screenshotPath = v;
             o.headless = true;
             return true;
         }},
        {"--audio-out", "FILE", "headless: write the first 20 s of the game's sound into this WAV file",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (v.empty()) {
                 e = "--audio-out needs a file name";
                 return false;
             }
             o.audioOutPath = v;
             o.headless = true;
             return true;
         }},
        {"--width", "PX", "window or offscreen width in pixels (default 540)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (ParseSize(v, o.width, 64, 8192)) return true;
             e = "--width needs a whole number from 64 to 8192, got '" + eng::PrintableExcerpt(v, 60) + "'";
             return false;
         }},
        {"--height", "PX", "window or offscreen height in pixels (default 960)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (ParseSize(v, o.height, 64, 8192)) return true;
             e = "--height needs a whole number from 64 to 8192, got '" + eng::PrintableExcerpt(v, 60) + "'";
             return false;
         }},
        {"--ui-dump", "FILE",
         "headless: write where every interface element lies on the last frame (JSON: screen, safe area, elements)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             if (v.empty()) return NoEmpty("--ui-dump", e);
             o.uiDumpPath = v;
             o.headless = true;
             return true;
         }},
        {"--safe-area", "L,T,R,B",
         "lay out as under a notch: the pixels the screen's left, top, right and bottom edges hide (0,132,0,0)",
         [](AppOptions& o, std::string_view v, std::string& e) {
             // Only the form and the range of each number are checked here; whether they leave any
             // screen is up to CheckTogether.
             if (ParseInsets(v, o.safeArea)) return true;
             e = "--safe-area needs four pixel counts from 0 to 8192 as L,T,R,B, got '" + eng::PrintableExcerpt(v, 60) +
                 "'";
             return false;
         }},
    };
    return flags;
}

}  // namespace

// A repeated flag overwrites its earlier value, except --fresh-store, which collects them. With no
// arguments the defaults still go through CheckTogether.
bool ParseOptions(int argc, char** argv, AppOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg, value;
        bool inlineValue = false;
        // Only the first "=" splits, so "--fresh-store=Money=20000" gives the name "--fresh-store"
        // and the value "Money=20000". An argument without the leading dashes is left whole and
        // ends up as an unknown flag.
        if (auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        // Names must match exactly; a shortened "--frame" is unknown.
        for (const Flag& f : Flags())
            if (name == f.name) flag = &f;
        if (!flag) {
            error = "unknown flag '" + eng::PrintableExcerpt(arg, 60) + "' (see --help)";
            return false;
        }
        if (flag->value && !inlineValue) {
            if (i + 1 >= argc) {
                error = std::string(flag->name) + " needs a value (" + flag->value + ")";
                return false;
            }
            // Advancing i keeps the value from being read as a flag on the next round. The next
            // argument is taken whatever it looks like, which lets "-" through for --input, but
            // also makes "--input --bot" name a file called "--bot".
            value = argv[++i];
        } else if (!flag->value && inlineValue) {
            // It is the "=" that counts, not the text after it, so "--bot=" is refused as well as
            // "--bot=1".
            error = std::string(flag->name) + " takes no value";
            return false;
        }
        if (!flag->apply(options, value, error)) return false;
    }
    // A replay, as a demo, plays on a store that keeps nothing unless --settings names one.
    if (!options.replayPath.empty() && options.settingsPath.empty()) options.demoStore = true;
    return CheckTogether(options, error);
}

std::string HelpText() {
    std::string text =
        "Paperfall: cut the flying banknotes, then spend them furnishing rooms.\n\n"
        "Usage: paperfall [flags]\n\n"
        "Without --headless the game opens a window (a mouse drag is one touch).\n\nFlags:\n";
    for (const Flag& f : Flags()) {
        std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
        // Help texts start at column 22, with at least two spaces before them. "  --seed N" is 10
        // characters and is padded to 22; "  --fresh-store KEY=VALUE" is 25, so it grows to 27 and
        // its text starts further right.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + f.help + "\n";
    }
    text += "\nEnvironment: PAPERFALL_SETTINGS overrides the settings store file.\n";
    return text;
}

}  // namespace app
