// An event: handlers run in registration order, synchronously, inside Invoke. A handler bound
// to an owner goes away when the owner is destroyed (a destroyed owner's handler never runs).
#pragma once

#include <exception>
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {

template <class... Args>
class Event {
public:
    using Handler = InplaceFunction<void(Args...)>;

    Event() { handlers_.reserve(8); }

    // owner may be null for a handler that lives as long as the event.
    void Add(const Object* owner, Handler handler) {
        Prune();
        handlers_.push_back({owner ? owner->Id() : ObjectId{}, owner != nullptr, std::move(handler)});
    }
    void RemoveAll(const Object* owner) {
        for (Entry& e : handlers_)
            if (e.hasOwner && owner && e.owner == owner->Id()) e.handler.Reset();
    }
    void Clear() {
        for (Entry& e : handlers_) e.handler.Reset();
        Prune();
    }
    // Runs every live handler in order. A handler added while running waits for the next Invoke;
    // a handler that fails is logged and the others still run.
    void Invoke(Args... args) {
        Prune();
        ++invoking_;
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!IsLive(handlers_[i])) continue;
            Handler handler = handlers_[i].handler;   // the entry may move if a handler adds more
            try {
                handler(args...);
            } catch (const std::exception& e) {
                Log::Line("event handler stopped: %s", e.what());
            }
        }
        --invoking_;
        Prune();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& e : handlers_)
            if (IsLive(e)) ++n;
        return n;
    }

private:
    struct Entry {
        ObjectId owner;
        bool hasOwner;
        Handler handler;
    };
    static bool IsLive(const Entry& e) {
        return e.handler && (!e.hasOwner || Object::Resolve(e.owner) != nullptr);
    }
    void Prune() {
        if (invoking_ > 0) return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < handlers_.size(); ++i)
            if (IsLive(handlers_[i])) {
                if (out != i) handlers_[out] = std::move(handlers_[i]);
                ++out;
            }
        handlers_.resize(out, Entry{{}, false, {}});
    }
    std::vector<Entry> handlers_;
    int invoking_ = 0;
};

}  // namespace eng
