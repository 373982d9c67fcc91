// The build list of scenes.
#include "content/Content.h"

#include <charconv>
#include <vector>

#include "content/scenes/SceneList.h"

namespace content {

// Keeps the table's order, because FindScene hands back a position in ShippedScenes() as an engine
// index; the two agree only when the engine's list starts with these scenes in this order.
void RegisterScenes(eng::Engine& engine) {
    for (const SceneEntry& entry : ShippedScenes()) engine.AddScene(entry.name, entry.build);
}

int FindScene(eng::Engine& engine, std::string_view nameOrIndex) {
    int index = -1;
    auto [end, ec] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
    // A number counts only if it uses up the whole text: "2" is an index, while "2x" stops early
    // and is looked up as a name. "-1" parses and fails the range check, so it never reaches the
    // names.
    if (ec == std::errc() && end == nameOrIndex.data() + nameOrIndex.size())
        return index >= 0 && index < engine.SceneCount() ? index : -1;
    const auto& scenes = ShippedScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (nameOrIndex == scenes[i].name) return static_cast<int>(i);
    return -1;
}

std::string SceneNames(eng::Engine&) { return ShippedSceneNames(); }

int FindShippedScene(std::string_view nameOrIndex) {
    const auto& scenes = ShippedScenes();
    int index = -1;
    auto [end, ec] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
    if (ec == std::errc() && end == nameOrIndex.data() + nameOrIndex.size())
        return index >= 0 && index < static_cast<int>(scenes.size()) ? index : -1;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (nameOrIndex == scenes[i].name) return static_cast<int>(i);
    return -1;
}

bool IsDemoScene(std::string_view nameOrIndex) {
    const int index = FindShippedScene(nameOrIndex);
    return index >= 0 && ShippedScenes()[static_cast<std::size_t>(index)].isDemo;
}

std::string ShippedSceneNames() {
    // The level scenes, a long run of them, are named by their first and last.
    const auto& scenes = ShippedScenes();
    std::string names;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // Stretches last over neighbouring level scenes. Runs of one, two and three give
        // "level-1", "level-1, level-2" and "level-1 to level-3"; a scene that is not a level
        // stands alone.
        std::size_t last = i;
        while (scenes[i].isLevel && last + 1 < scenes.size() && scenes[last + 1].isLevel) ++last;
        names += (names.empty() ? "" : ", ") + scenes[i].name;
        if (last > i + 1) names += " to " + scenes[last].name;
        else if (last == i + 1) names += ", " + scenes[last].name;
        i = last;
    }
    return names;
}

}  // namespace content
