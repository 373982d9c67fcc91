// The whole game played by touches alone, level after level: the bot plays each runner (start
// tap, tutorial, cuts, upgrades, the offer), then the autoplay walks the idle character with the
// on-screen joystick to the pick-ups, the zones it can pay and the buy spots, buys furniture in
// the purchase panels, wins the level by a finished room or NEXT LEVEL, taps the success screen
// and goes on. It prints one JSON line per level it completes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/LevelVitals.h"
#include "engine/frame/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/TouchTracker.h"

namespace game {
class BuySpot;
class GManager;
class RoomManager;
}  // namespace game

namespace app {

class Autoplay {
public:
    // A level stuck this long without any progress (no money moved, nothing bought) ends the run.
    // Game seconds, not frames: a window that draws 500 frames a second plays the same game.
    static constexpr double StuckSeconds = 120.0;

    // person: the runner is played with a person's hands (Bot::Style::Person), the idle half at
    // a person's pace, and a level is left as soon as nothing more is worth buying in it, without
    // waiting out the count-down (continuing banks what it had still to move).
    Autoplay(eng::Engine& engine, eng::TouchTracker& touches, int levels, uint64_t seed, bool person = false);

    // Called after every frame; false once the levels are played or the run is stuck.
    bool AfterFrame(uint64_t frame);

    // The per-level lines are written here as each level completes (nullptr: kept only).
    void PrintTo(std::FILE* out) { out_ = out; }
    void RecordInto(std::string* script) { bot_.RecordInto(script); }
    void RecordInto(RecordingWriter* writer) { bot_.RecordInto(writer); }

    int LevelsCompleted() const { return completed_; }
    bool Stuck() const { return stuck_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    enum class Phase { Runner, Idle, Success, Loading };
    enum class Goal { None, PickUp, Zone, PartZone, Spot, Shelf };

    void StartLevel(uint64_t frame);
    void FinishLevel(uint64_t frame);
    void CountPurchase();
    void PlayIdle(uint64_t frame);
    bool HandlePanels();
    void ZonePaid();
    bool ChooseGoal();
    bool ChooseGoalWithin(float limit, bool lastPieceAllowed, bool freeToo);
    bool WithinReach(float limit, bool lastPieceAllowed);
    float StillToCome() const;
    int PiecesLeft() const;
    void Walk(eng::Vec3 to);
    void LetGo();
    bool TapObject(const eng::SceneObject& o);
    eng::Vec2 ChooseThumb() const;
    bool RegionOpen(eng::Vec3 world) const;
    bool Transferred() const;
    eng::Vec3 Waypoint(eng::Vec3 from, eng::Vec3 to) const;
    eng::Vec3 Local(eng::Vec3 world) const;
    eng::Vec3 World(eng::Vec3 local) const;
    float Bank() const;
    bool Skipped(const eng::SceneObject* o) const;
    eng::SceneObject* Character() const;

    eng::Engine& engine_;
    Bot bot_;
    bool person_ = false;
    int levels_;
    int completed_ = 0;
    bool stuck_ = false;
    std::FILE* out_ = nullptr;
    std::vector<std::string> lines_;
    LevelVitals vitals_;   // memory and frame cost, for the level's line
    Phase phase_ = Phase::Runner;

    // The level under way.
    uint64_t levelStart_ = 0, targetFrame_ = 0;
    double lastProgress_ = 0.0;   // the game clock when money last moved
    int32_t levelNumber_ = 0;
    int32_t target_ = 0;           // the level's target money, as its run controller set it
    double earned_ = 0.0;          // the run's money gained in the runner (before hazards and upgrades)
    float lastRunMoney_ = 0.0f;
    bool roomCompleted_ = false;   // the level's room was completed (its last piece bought)
    int piecesLeft_ = 0;           // of the level's room, as the success screen opened
    uint64_t idleEnd_ = 0;         // the frame the success screen opened
    int looking_ = 0;              // frames a person has looked around since the last goal
    int64_t cuts0_ = 0, secondCuts0_ = 0, combos0_ = 0, hazards0_ = 0;
    uint64_t purchases0_ = 0;
    int zonesPaid_ = 0, furnitureBought_ = 0, room_ = 0;
    float lastBank_ = 0.0f;
    std::vector<const eng::SceneObject*> skipped_;   // goals found out of reach this level

    // The idle half's current goal and the finger on the stick.
    Goal goal_ = Goal::None;
    eng::Ref<eng::SceneObject> goalObject_;   // empty once the goal is destroyed (a pick-up taken)
    eng::Vec3 goalAt_{0.0f};
    bool holding_ = false;
    eng::Vec2 thumb_{0.0f};        // where the thumb went down on the stick
    bool shelfVisited_ = false;    // the stack was filled this level
    int wait_ = 0;                 // frames before the next decision
    int standing_ = 0;             // frames stood still in a zone
    eng::Vec3 lastAt_{0.0f};
    int stillFrames_ = 0;          // frames the character has not moved while the stick is held
    int goalFrames_ = 0;           // frames spent on the goal
    bool tapPending_ = false;      // a tap pressed last frame
    int panelTries_ = 0;
    // The room whose panel was tapped to buy a piece, and its count of bought pieces before.
    game::RoomManager* pendingRoom_ = nullptr;
    int32_t pendingCount_ = 0;
    float zoneBank_ = 0.0f;        // the bank on arriving at a zone
};

}  // namespace app
