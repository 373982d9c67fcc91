// The vector library behind eng::Vec3 and friends. Only engine/core/Math.h includes this file;
// everything else names the engine's types and functions.
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
