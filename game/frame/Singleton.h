// The one-live-instance lookup through which components reach the scene's managers. The
// instance is cached; a cached object that has been destroyed counts as empty and the next
// call searches the loaded scenes again. The lookup never creates an object.
#pragma once

#include <mutex>

#include "engine/scene/Component.h"
#include "engine/frame/Engine.h"

namespace game {

template <class T>
class Singleton : public eng::Cloneable<T> {
public:
    // The first active object's component of type T (a derived type counts), or nullptr.
    static T* Instance() {
        std::lock_guard<std::mutex> hold(_lock);
        if (!_instance) {
            eng::Engine* engine = eng::Engine::CurrentOrNull();
            _instance = engine ? engine->FindFirstObjectOfType<T>() : nullptr;
        }
        return _instance.Get();
    }

private:
    static inline std::mutex _lock;
    static inline eng::Ref<T> _instance;
};

}  // namespace game
