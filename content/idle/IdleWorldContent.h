// The idle world of a level scene: a small flat seen from above at an angle. The first area
// holds the room being furnished (the rooms "Idle1".."Idle3" at world (0, 0, -100), their
// square x and z in [-6, 6], floor at y 0, open toward the camera at -z) and a front strip
// with the pay zones; the areas left and right stay closed until their zone is paid. The
// character, its joystick, money pick-ups, the ball shelf and the camera's follow join it.
#pragma once

#include "engine/frame/Engine.h"

namespace game {
class GManager;
class IdleCharacter;
}  // namespace game

namespace content {

struct RunnerInterface;

struct IdleWorld {
    eng::SceneObject* root = nullptr;             // "IdleWorld"
    game::IdleCharacter* character = nullptr;     // on "Player"
    eng::SceneObject* interface = nullptr;        // "IdleInterface": the joystick
};

// Flat placement, in the root's space (the root sits where the rooms do).
struct IdleFlat {
    static constexpr float RoomHalf = 6.0f;      // the furnished room's square
    static constexpr float FrontEdge = -11.0f;   // the front strip runs from here to -RoomHalf
    static constexpr float SideAreaWidth = 12.0f;
    static constexpr float WallHeight = 4.0f;   // as high as the rooms' own walls
};

// Builds the idle world and hands the run controller what the move into it shows.
IdleWorld BuildIdleWorld(eng::Engine& engine, game::GManager& runController, RunnerInterface& ui);

}  // namespace content
