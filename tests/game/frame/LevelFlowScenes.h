// A small build for the level-flow tests: a first scene holding the level manager, then level
// scenes made of the screens and a log manager, and optionally a scene that is not a level.
#pragma once

#include <string>

#include "engine/frame/Engine.h"
#include "game/frame/LevelManager.h"
#include "game/frame/LogManager.h"
#include "game/frame/NextLevelButton.h"
#include "tests/game/frame/ScreensScene.h"

namespace game::test {

inline void BuildFirstScene(eng::Engine& e, int levelSceneCount = 0) {
    e.CreateObject("LevelManager").AddComponent<LevelManager>().levelSceneCount = levelSceneCount;
}

inline void BuildLevelScene(eng::Engine& e) {
    BuildScreens(e);
    e.CreateObject("LogManager").AddComponent<LogManager>();
}

// The idle world's next-level button as a level scene carries it: an image, a button and the
// component, shown.
inline eng::SceneObject& AddNextLevelButton(eng::Engine& e) {
    eng::SceneObject& o = e.CreateObject("NextLevelButton");
    o.AddComponent<eng::UiRect>().Stretch();
    o.AddComponent<eng::UiImage>();
    o.AddComponent<eng::Button>();
    o.AddComponent<NextLevelButton>();
    return o;
}

// Adds the first scene and levelScenes level scenes, then extraScenes scenes that are not levels.
inline void AddLevelBuild(eng::Engine& e, int levelScenes, int extraScenes = 0, int levelSceneCount = 0) {
    e.AddScene("first", [levelSceneCount](eng::Engine& en, eng::Scene&) { BuildFirstScene(en, levelSceneCount); });
    for (int i = 1; i <= levelScenes; ++i)
        e.AddScene("level-" + std::to_string(i), [](eng::Engine& en, eng::Scene&) { BuildLevelScene(en); });
    for (int i = 0; i < extraScenes; ++i) e.AddScene("extra-" + std::to_string(i), [](eng::Engine&, eng::Scene&) {});
}

}  // namespace game::test
