// The overlay source of each engine: a short list, one entry per engine that has one.
#include "engine/render/ScreenOverlay.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace eng {
namespace {

std::vector<std::pair<const Engine*, ScreenOverlay*>>& Sources() {
    static std::vector<std::pair<const Engine*, ScreenOverlay*>> sources;
    return sources;
}

}  // namespace

ScreenOverlay* ScreenOverlay::Of(const Engine& engine) {
    for (const auto& [e, overlay] : Sources())
        if (e == &engine) return overlay;
    return nullptr;
}

void ScreenOverlay::Set(const Engine& engine, ScreenOverlay* overlay) {
    auto& sources = Sources();
    std::erase_if(sources, [&](const auto& s) { return s.first == &engine; });
    if (overlay) sources.push_back({&engine, overlay});
}

}  // namespace eng
