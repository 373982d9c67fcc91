// A player for headless runs: taps to start, plays the runner's tutorial, cuts the banknotes it
// sees with short swipes while keeping its finger clear of tax notes and bombs, buys the shop's
// first upgrades when it can spare the money, and takes the offer into the idle world once the
// level's goal is reached. It reads the scene the way a
// player reads the screen (what is drawn where) and acts only through touches, so a run with a
// bot is as deterministic as one with a script.
#pragma once

#include <cstdint>
#include <string>

#include "engine/frame/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/input/TouchTracker.h"

namespace app {

class RecordingWriter;

class Bot {
public:
    // How the bot plays. The expert sees at once, aims true and sweeps the whole screen when it
    // can; a person reacts a few tenths of a second late, aims roughly, flicks over one note at
    // a time and pauses between swipes.
    struct Style {
        int reactionFrames = 0;      // frames between seeing a note and pressing
        float aimError = 0.0f;       // largest miss of the aim, as a fraction of the screen's height
        bool wideSwipes = true;      // sweep the whole width when nothing dangerous is in the way
        int restFrames = 2;          // frames the finger stays up after a swipe
        int restJitter = 0;          // up to this many frames more, drawn for each rest
        uint64_t seed = 1;           // the bot's own random source, apart from the game's
        // Buys every upgrade that still changes the runner whenever the run can spare its price
        // (the whole game's player); off: only the first few, as a single level's player does.
        bool buysEveryUpgrade = false;
        static Style Expert() { return Style{}; }
        static Style Person(uint64_t seed) { return Style{18, 0.05f, false, 14, 16, seed}; }
    };

    Bot(eng::Engine& engine, eng::TouchTracker& touches, Style style = Style::Expert());

    // Called after every frame with its number: decides the touches the next frame samples.
    void AfterFrame(uint64_t frame);

    // Writes every touch the bot makes as lines of a touch script (down/move/up with the frame
    // that samples them), so that the run can be replayed with --input. Off until called.
    void RecordInto(std::string* script) { record_ = script; }
    // The same touches as a recording's compact body instead (one finger).
    void RecordInto(RecordingWriter* writer) { writer_ = writer; }

    // The next level's runner: the start tap again, after the scene has settled.
    void NewLevel();
    // The autoplay's idle half touches through the same primitives, so that what it does is
    // recorded with the runner's touches. Frame tells the bot the frame just run.
    void Frame(uint64_t frame) {
        frame_ = frame;
        screen_ = touches_.ScreenSize();
    }
    void Press(eng::Vec2 at);
    void MoveTo(eng::Vec2 at);
    void Release();
    eng::Vec2 Screen() const { return screen_; }
    bool Started() const { return started_; }

    uint64_t Swipes() const { return swipes_; }
    uint64_t Purchases() const { return purchases_; }
    bool TookTheOffer() const { return tookOffer_; }

private:
    struct Target {
        eng::Vec2 at{0.0f};       // where it will be at mid-swipe, pixels, y up
        bool found = false;
    };
    Target ChooseTarget() const;
    bool HazardNear(eng::Vec2 from, eng::Vec2 to) const;
    bool TapOfferButton();
    bool BuyUpgrade();
    bool BuyEveryUpgrade();
    void Tap(eng::Vec2 at);
    eng::Vec2 OnScriptGrid(eng::Vec2 at, char (&text)[40]) const;
    void Record(const char* action, const char* position);

    int Rest();

    eng::Engine& engine_;
    eng::TouchTracker& touches_;
    Style style_;
    eng::Random random_;
    // A person's swipe waits out its reaction: the target it saw, and the frames still to wait.
    eng::Vec2 seenAt_{0.0f};
    int reacting_ = -1;
    eng::Vec2 screen_{0.0f};

    // The swipe under way: pressed at from, moved toward to over SwipeFrames frames.
    eng::Vec2 from_{0.0f}, to_{0.0f};
    int swipeStep_ = -1;        // -1: the finger is up
    int rest_ = 0;              // frames to wait before the next touch
    bool tapping_ = false;      // a tap pressed last frame, released this one
    bool started_ = false;
    bool tookOffer_ = false;
    uint64_t swipes_ = 0;
    uint64_t purchases_ = 0;
    uint64_t frame_ = 0;             // the frame just run
    std::string* record_ = nullptr;
    RecordingWriter* writer_ = nullptr;
};

}  // namespace app
