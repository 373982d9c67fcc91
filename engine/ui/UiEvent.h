// A button's press event: listeners run in the order they were added, synchronously, when the
// press completes. A listener bound to an owner goes away with it. A copied button (a template
// instance) starts with no listeners, since the originals point at the template's objects.
#pragma once

#include "engine/core/Event.h"

namespace eng {

class UiEvent {
public:
    using Listener = Event<>::Handler;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    void AddListener(Listener listener) { event_.Add(nullptr, std::move(listener)); }
    // Removed automatically when owner is destroyed.
    void AddListener(const Object* owner, Listener listener) { event_.Add(owner, std::move(listener)); }
    // Removes every listener; safe inside a listener (the rest of this press's listeners are skipped).
    void RemoveAllListeners() { event_.Clear(); }
    std::size_t ListenerCount() const { return event_.Count(); }
    void Invoke() { event_.Invoke(); }

private:
    Event<> event_;
};

}  // namespace eng
