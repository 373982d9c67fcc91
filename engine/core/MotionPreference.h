// Whether the player asked their system for less motion (a browser's prefers-reduced-motion).
// The platform sets it as the system's setting changes; effects that shake or sway the screen
// read it and soften. Off unless a platform says otherwise, so headless runs stay as they were.
#pragma once

namespace eng {

void SetReducedMotion(bool reduced);
bool ReducedMotion();

}  // namespace eng
