// The mouse's left button turned into press, move and release calls on touch 0.
#include "engine/platform/desktop/MouseTouch.h"

#include "engine/input/TouchTracker.h"

namespace eng {

void MouseTouch::ButtonChanged(bool pressed, Vec2 p) {
    if (pressed == down_) return;   // a repeat of the state we already hold
    down_ = pressed;
    if (pressed) touches_.Press(0, p);
    else touches_.Release(0, p);
}

void MouseTouch::FrameCursor(Vec2 p) {
    if (down_) touches_.MoveTo(0, p);
}

void MouseTouch::LetGo() {
    if (!down_) return;
    down_ = false;
    touches_.Release(0);
}

}  // namespace eng
