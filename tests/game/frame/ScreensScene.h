// A minimal level interface for the screen tests: a full-screen canvas holding the UIManager and
// its five named children, a money spawner and a money manager, plus a counter of event calls.
#pragma once

#include <string>

#include "engine/frame/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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

inline eng::SceneObject& AddScreenObject(eng::Engine& e, const char* name, eng::SceneObject& parent, bool active) {
    eng::SceneObject& o = e.CreateObject(name, &parent);
    o.AddComponent<eng::UiRect>().Stretch();
    o.AddComponent<eng::CanvasGroup>();
    o.SetActive(active);
    return o;
}

inline eng::Button& AddButton(eng::Engine& e, eng::SceneObject& parent) {
    eng::SceneObject& o = e.CreateObject("Button", &parent);
    o.AddComponent<eng::UiRect>().Stretch();
    o.AddComponent<eng::UiImage>();
    return o.AddComponent<eng::Button>();
}

inline void BuildScreens(eng::Engine& e, const ScreensOptions& options = {}) {
    eng::SceneObject& ui = e.CreateObject("UI");
    ui.AddComponent<eng::Canvas>();
    ui.AddComponent<UIManager>().isCpiVideo = options.isCpiVideo;

    eng::SceneObject& bar = AddScreenObject(e, "LevelBar", ui, true);
    e.CreateObject("Pill", &bar).AddComponent<eng::Label>().SetText("LVL ?");

    eng::SceneObject& start = AddScreenObject(e, "FullscreenButton", ui, false);
    start.AddComponent<eng::UiImage>();
    start.AddComponent<eng::Button>();

    AddButton(e, AddScreenObject(e, "FullscreenSuccess", ui, false));
    if (options.withFailScreen) AddButton(e, AddScreenObject(e, "FullscreenFail", ui, false));
    AddScreenObject(e, "IdleToRunnerLoading", ui, false);

    e.CreateObject("Spawner").AddComponent<MoneySpawner>();
    e.CreateObject("Money").AddComponent<MoneyManager>().moneyPoolCount = 0;
    e.CreateObject("Counter").AddComponent<EventCounter>();
}

}  // namespace game::test
