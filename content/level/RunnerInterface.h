// The runner's interface for a level scene, made in code: the screens with their UIManager,
// the level pill, the run's money and the bank with their MoneyManager, the tutorial panels
// with their TutorialManager, and the on-screen pointer.
#pragma once

#include "engine/frame/Engine.h"

namespace game {
class UIManager;
class MoneyManager;
class TutorialManager;
class ItemPointer;
}  // namespace game

namespace content {

// What BuildRunnerInterface made, for the scene that places it (all live in the scene).
struct RunnerInterface {
    eng::SceneObject* root = nullptr;                 // "RunnerInterface": Canvas + UIManager
    game::UIManager* uiManager = nullptr;
    game::MoneyManager* moneyManager = nullptr;       // on the child "MoneyBar"
    game::TutorialManager* tutorialManager = nullptr; // on the child "Tutorials"
    game::ItemPointer* itemPointer = nullptr;         // on the child "ItemPointer"
};

// Builds the interface under parent (the scene's roots when null). Call it from a scene
// builder; the scene must also hold a MoneySpawner, which the start button switches on.
// isCpiVideo builds the interface invisible (it still takes taps) for capture videos.
RunnerInterface BuildRunnerInterface(eng::Engine& engine, eng::SceneObject* parent = nullptr,
                                     bool isCpiVideo = false);

// The on-screen pointer "ItemPointer" under an interface's root: its hidden marker "Pointer"
// and the arrow and sign it shows. BuildRunnerInterface makes it; a scene without that
// interface can make it alone.
game::ItemPointer& BuildItemPointer(eng::Engine& engine, eng::SceneObject& root);

}  // namespace content
