// The whole physics layer in one include: the world, rigid bodies, colliders, the character
// mover, parent constraints and the screen's 2D ray.
#pragma once

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ParentConstraint.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
