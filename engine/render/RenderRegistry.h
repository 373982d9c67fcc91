// The live, enabled renderers, cameras, lights, particle effects and trails, kept by the
// components themselves as they are enabled and disabled, so the renderer never walks the
// scene. Private to engine/render.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ParticleEffect;
class Trail;

namespace render_registry {

// Room for every component of a type a level has live at once, from the start, so that
// enabling one during play never allocates.
constexpr std::size_t ReservedEntries = 4096;

template <class T>
std::vector<T*>& List() {
    static std::vector<T*> list = [] {
        std::vector<T*> reserved;
        reserved.reserve(ReservedEntries);
        return reserved;
    }();
    return list;
}
template <class T>
void Add(T* item) {
    auto& list = List<T>();
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// Keeps the order: the first camera and light added stay first.
template <class T>
void Remove(T* item) {
    auto& list = List<T>();
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace render_registry
}  // namespace eng
