// The game's models, each a handful of shaped parts with two or three colours: the rooms'
// furniture, the knife and the character. Content reads them as a list of parts.
#pragma once

#include "engine/frame/Engine.h"
#include "engine/render/Color.h"

namespace content::Models {

// Each builds its parts under parent (the root the caller made and placed), sized in world
// units for a room whose floor is at the parent's origin. The part names are stable.
void Couch(eng::Engine& engine, eng::SceneObject& parent, eng::Color fabric, eng::Color cushions);
void Table(eng::Engine& engine, eng::SceneObject& parent, eng::Color top, eng::Color legs);
void Chair(eng::Engine& engine, eng::SceneObject& parent, eng::Color seat, eng::Color legs);
void Lamp(eng::Engine& engine, eng::SceneObject& parent, eng::Color shade, eng::Color stand);
void Plant(eng::Engine& engine, eng::SceneObject& parent, eng::Color leaves, eng::Color pot);
void Tv(eng::Engine& engine, eng::SceneObject& parent, eng::Color body, eng::Color stand);
void Bed(eng::Engine& engine, eng::SceneObject& parent, eng::Color frame, eng::Color sheet);
void Shelf(eng::Engine& engine, eng::SceneObject& parent, eng::Color wood);
// A kitchen knife lying along +x with its edge down: a handle and a metal blade.
void Knife(eng::Engine& engine, eng::SceneObject& parent);
// A friendly capsule character about 1.8 units tall: child "Body" holds a capsule torso and
// "Body/Head" a sphere with eyes facing +z (its forward), so an Animator can bob "Body".
void Character(eng::Engine& engine, eng::SceneObject& parent, eng::Color body, eng::Color head);

}  // namespace content::Models
