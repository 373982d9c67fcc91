/*
 * Keeps one process-wide flag that the setter overwrites and the getter returns.
 */
#include "engine/core/MotionPreference.h"

namespace eng {

namespace {
bool reducedMotion = false;
}  // namespace

void SetReducedMotion(bool reduced) { reducedMotion = reduced; }
bool ReducedMotion() { return reducedMotion; }

}  // namespace eng
