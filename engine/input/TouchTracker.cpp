// Turns press/move/release events into per-frame touch phases.
#include "engine/input/TouchTracker.h"

namespace eng {

// Events only set flags on a fixed array of contact slots; Sample, run once per frame, turns those
// flags into phases, then clears them or frees the slot. Begin and end are latched rather than
// applied at once, so they last until a sample has reported them. One contact, remembered in
// primaryId_, also drives the single-pointer fields.
TouchTracker::Contact* TouchTracker::Find(int32_t id) {
    for (Contact& c : contacts_)
        if (c.used && c.id == id) return &c;
    return nullptr;
}

void TouchTracker::Press(int32_t id, Vec2 position) {
    Contact* c = Find(id);
    if (!c) {
        for (Contact& free : contacts_)
            if (!free.used) {
                c = &free;
                break;
            }
        if (!c) return;   // more fingers than we track: ignore the extra one
        *c = Contact{};
        c->used = true;
        c->id = id;
        c->lastSampled = position;
    }
    c->position = position;
    c->down = true;
    // Pressing an id again before its end was sampled reuses the slot and cancels the pending
    // Ended, so the touch reports Began again.
    c->began = true;
    c->ended = false;
}

void TouchTracker::MoveTo(int32_t id, Vec2 position) {
    if (Contact* c = Find(id); c && c->down) c->position = position;
}

void TouchTracker::Release(int32_t id, Vec2 position) {
    if (Contact* c = Find(id); c && c->down) {
        c->position = position;
        c->down = false;
        c->ended = true;
    }
}

void TouchTracker::Release(int32_t id) {
    if (Contact* c = Find(id)) Release(id, c->position);
}

void TouchTracker::ReleaseAll() {
    for (Contact& c : contacts_)
        if (c.used && c.down) {
            c.down = false;
            c.ended = true;
        }
}

void TouchTracker::Sample(InputState& state) {
    state.screenSize = screenSize_;
    state.safeInsets = safeInsets_;
    state.touchCount = 0;
    state.pointerDown = state.pointerUp = false;
    bool primarySeen = false;
    for (Contact& c : contacts_) {
        if (!c.used) continue;
        Touch& t = state.touches[static_cast<std::size_t>(state.touchCount++)];
        const bool beganNow = c.began;
        t.id = c.id;
        t.position = c.position;
        t.deltaPosition = c.began ? Vec2(0.0f) : c.position - c.lastSampled;
        // Began wins over Ended: a primary tap pressed and released before one sample reports
        // Began with zero delta, pointerDown and pointerHeld, then Ended with pointerUp on the
        // next.
        if (c.began) t.phase = TouchPhase::Began;
        else if (c.ended) t.phase = TouchPhase::Ended;
        else if (t.deltaPosition != Vec2(0.0f)) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;

        // Only a contact that begins while no primary is set can take over, so a finger already
        // held does not become the pointer when the first one lifts.
        if (primaryId_ < 0 && c.began) primaryId_ = c.id;
        if (c.id == primaryId_) {
            primarySeen = true;
            state.pointerPosition = c.position;
            state.pointerDown = beganNow;
            state.pointerUp = c.ended && !beganNow;
            state.pointerHeld = c.down || beganNow;
        }
        c.lastSampled = c.position;
        c.began = false;
        // A touch that began and ended between two samples still shows Began this frame and
        // Ended the next one, so a quick tap is never lost.
        if (c.ended && t.phase == TouchPhase::Ended) {
            c.used = false;
            if (c.id == primaryId_) primaryId_ = -1;
        } else if (!c.down && !c.ended) {
            c.used = false;
        }
    }
    // pointerPosition is left as it was; only the held flag has to drop.
    if (!primarySeen) state.pointerHeld = false;
}

}  // namespace eng
