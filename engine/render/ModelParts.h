// A model composed of parts: child objects, each with a MeshRenderer, under one root, so a
// model reads as a list of parts rather than as vertex arithmetic.
#pragma once

#include <memory>
#include <string>

#include "engine/frame/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

// Adds a child named name under parent with mesh and material at a local position, scale and
// rotation (Euler degrees). Returns the part's object.
SceneObject& AddPart(Engine& engine, SceneObject& parent, std::string name, MeshPtr mesh, MaterialPtr material,
                     Vec3 localPosition, Vec3 localScale = Vec3(1.0f), Vec3 localEulerDegrees = Vec3(0.0f));

// A lit, opaque material of one colour.
MaterialPtr ColorMaterial(Color color);
MaterialPtr TexturedMaterial(std::shared_ptr<const Image> texture, Color color = Color::White());

}  // namespace eng
