// Models composed of parts: child objects, each with a MeshRenderer, under one root. Helpers
// for the furniture of the rooms, the knife and the character, so content reads as a list of
// parts rather than as vertex arithmetic.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer;

// Adds a child named name under parent with mesh and material at a local position, scale and
// rotation (Euler degrees). Returns the part's object.
SceneObject& AddPart(Engine& engine, SceneObject& parent, std::string name, MeshPtr mesh, MaterialPtr material,
                     Vec3 localPosition, Vec3 localScale = Vec3(1.0f), Vec3 localEulerDegrees = Vec3(0.0f));

// A lit, opaque material of one colour.
MaterialPtr ColorMaterial(Color color);
MaterialPtr TexturedMaterial(std::shared_ptr<const Image> texture, Color color = Color::White());

namespace Models {
// Each builds its parts under parent (the root the caller made and placed), sized in world
// units for a room whose floor is at the parent's origin. The part names are stable.
void Couch(Engine& engine, SceneObject& parent, Color fabric, Color cushions);
void Table(Engine& engine, SceneObject& parent, Color top, Color legs);
void Chair(Engine& engine, SceneObject& parent, Color seat, Color legs);
void Lamp(Engine& engine, SceneObject& parent, Color shade, Color stand);
void Plant(Engine& engine, SceneObject& parent, Color leaves, Color pot);
void Tv(Engine& engine, SceneObject& parent, Color body, Color stand);
void Bed(Engine& engine, SceneObject& parent, Color frame, Color sheet);
void Shelf(Engine& engine, SceneObject& parent, Color wood);
// A kitchen knife lying along +x with its edge down: a handle and a metal blade.
void Knife(Engine& engine, SceneObject& parent);
// A friendly capsule character about 1.8 units tall: child "Body" holds a capsule torso and
// "Body/Head" a sphere with eyes facing +z (its forward), so an Animator can bob "Body".
void Character(Engine& engine, SceneObject& parent, Color body, Color head);
}  // namespace Models

}  // namespace eng
