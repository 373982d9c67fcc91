// The meshes the game is built from, made in code. Every shape is centred on the origin with
// unit-ish size so that the scene object's scale sets its real size; segment counts trade
// roundness for triangles (software rendering is the budget).
#pragma once

#include "engine/render/Mesh.h"

namespace eng::Shapes {

// A box of the given full size (default 1 x 1 x 1); each face maps the whole texture.
MeshPtr Box(Vec3 size = Vec3(1.0f));
// A box with rounded edges and corners; radius is clamped to half the smallest side.
MeshPtr RoundedBox(Vec3 size, float radius, int cornerSegments = 3);
// A UV sphere of the given radius.
MeshPtr Sphere(float radius = 0.5f, int segments = 20, int rings = 12);
// A capsule along y: total height (tip to tip) and radius, like a character's body.
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int capRings = 6);
// A closed cylinder along y, centred, of the given radius and height.
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 20);
// A closed cone along y: base radius at -height/2, tip at +height/2.
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 20);
// A flat square in the x-z plane facing +y (a floor), size x size, split into cells.
MeshPtr Plane(float size = 10.0f, int cells = 1);
// A rectangle in the x-y plane facing -z, toward a camera that looks along +z (a card, a sign).
// Both sides are drawn when the material is double sided.
MeshPtr Quad(Vec2 size = Vec2(1.0f));
// The left (part 0) or right (part 1) half of Quad(size), with the matching half of the
// texture: the two pieces of a card cut in two.
MeshPtr QuadHalf(Vec2 size, int part);
// Quad(size) with a back face whose texture reads the right way round from behind (a card, a
// note that turns over): draw it with a one-sided material.
MeshPtr TwoSidedQuad(Vec2 size = Vec2(1.0f));
// QuadHalf(size, part) likewise. From behind, a half shows the texture's other half, so two
// halves side by side read as the whole face from either side.
MeshPtr TwoSidedQuadHalf(Vec2 size, int part);

}  // namespace eng::Shapes
