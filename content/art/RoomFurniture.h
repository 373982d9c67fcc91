// The rooms' furniture that the shared models do not already give: carpets, windows with
// curtains, framed pictures, a wall clock, a computer, a desk lamp, books, a pair of chairs.
// Each builds its parts under parent (a root the caller made and placed, floor at its origin,
// front toward -z, the camera's side); wall pieces hang with their back on the parent's z = 0.
#pragma once

#include "engine/frame/Engine.h"
#include "engine/render/Color.h"

namespace content::RoomFurniture {

// A flat rug with a border, size in world units along x and z.
void Carpet(eng::Engine& e, eng::SceneObject& parent, eng::Vec2 size, eng::Color main, eng::Color border);
// A round rug with a ring.
void RoundCarpet(eng::Engine& e, eng::SceneObject& parent, float radius, eng::Color main, eng::Color ring);
// A window with its frame and sky-blue glass, centre at the parent's origin.
void Window(eng::Engine& e, eng::SceneObject& parent, eng::Vec2 size, eng::Color frame);
// A window with a rod and two gathered curtains.
void Curtains(eng::Engine& e, eng::SceneObject& parent, eng::Vec2 size, eng::Color cloth, eng::Color frame);
// A framed picture: a sun over hills in the given colours.
void Picture(eng::Engine& e, eng::SceneObject& parent, eng::Vec2 size, eng::Color frame, eng::Color sky,
             eng::Color hills);
// A round wall clock with its two hands.
void WallClock(eng::Engine& e, eng::SceneObject& parent, float radius, eng::Color rim);
// A monitor with a glowing screen and a keyboard, standing on the parent's origin.
void Computer(eng::Engine& e, eng::SceneObject& parent, eng::Color body);
// A small bent desk lamp.
void DeskLamp(eng::Engine& e, eng::SceneObject& parent, eng::Color shade, eng::Color stand);
// Rows of coloured books for a shelf's boards (boards 0.5 apart from y = 0.05, 1.1 wide).
void Books(eng::Engine& e, eng::SceneObject& parent, int boards);
// Two chairs facing each other across gap, each turned toward the middle.
void ChairPair(eng::Engine& e, eng::SceneObject& parent, float gap, eng::Color seat, eng::Color legs);

}  // namespace content::RoomFurniture
