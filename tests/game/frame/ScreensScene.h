// The screens of a level for the screen tests: the level's own interface with its UIManager and
// money manager, a money spawner, and a counter of event calls.
#pragma once

#include <string>

#include "content/level/RunnerInterface.h"
#include "engine/frame/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/UIManager.h"
#include "game/runner/MoneySpawner.h"

namespace game::test {

// Counts the calls of the five events it registered for when it was created.
class EventCounter : public eng::Cloneable<EventCounter> {
public:
    int* sink = nullptr;   // when set, every call of any event also counts here
    int start = 0, success = 0, fail = 0, retry = 0, next = 0;

protected:
    void OnCreate() override {
        UIManager::OnStart.Add(this, [this] { Count(start); });
        UIManager::OnSuccess.Add(this, [this] { Count(success); });
        UIManager::OnFail.Add(this, [this] { Count(fail); });
        UIManager::OnRetry.Add(this, [this] { Count(retry); });
        UIManager::OnLoadNextLevel.Add(this, [this] { Count(next); });
    }

private:
    void Count(int& n) {
        ++n;
        if (sink) ++*sink;
    }
};

struct ScreensOptions {
    bool isCpiVideo = false;
    bool withFailScreen = true;
};

// The level's own interface, a money spawner for its start button and the event counter. A
// level without its fail screen has the screen taken out from under the manager before it looks.
inline content::RunnerInterface BuildScreens(eng::Engine& e, const ScreensOptions& options = {}) {
    e.CreateObject("Spawner").AddComponent<MoneySpawner>();
    content::RunnerInterface ui = content::BuildRunnerInterface(e, nullptr, options.isCpiVideo);
    if (!options.withFailScreen) ui.root->FindChild("FullscreenFail")->SetParent(nullptr);
    e.CreateObject("Counter").AddComponent<EventCounter>();
    return ui;
}

}  // namespace game::test
