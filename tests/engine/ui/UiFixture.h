// A test world with an interface: one canvas on a chosen screen, and helpers to add rectangles and tap.
#pragma once

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace eng::test {

class UiWorld {
public:
    explicit UiWorld(Vec2 screen = {1080.0f, 1920.0f}, float match = 0.5f) {
        world.touches().SetScreenSize(screen);
        canvasObject = &world.Spawn("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvas->matchWidthOrHeight = match;
        world.Tick();   // the engine's input now carries the screen size
    }

    // A pinned rectangle under parent (the canvas when null).
    SceneObject& AddRect(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = world.engine().CreateObject(name, parent ? parent : canvasObject);
        o.AddComponent<UiRect>().Pin(anchor, position, size);
        return o;
    }
    // A button with its image, centred at position (reference pixels from the canvas centre).
    Button& AddButton(const std::string& name, Vec2 position, Vec2 size = {300.0f, 120.0f}, SceneObject* parent = nullptr) {
        SceneObject& o = AddRect(name, {0.5f, 0.5f}, position, size, parent);
        o.AddComponent<UiImage>();
        return o.AddComponent<Button>();
    }
    // Screen point of a reference-pixel offset from the canvas centre.
    Vec2 Screen(Vec2 fromCentre) {
        const Vec2 screen = world.engine().Input().screenSize;
        return screen * 0.5f + fromCentre * canvas->ScaleFactor(screen);
    }
    void Tap(Vec2 at, int32_t id = 0) {
        world.touches().Press(id, at);
        world.Tick();
        world.touches().Release(id, at);
        world.Tick();
    }

    TestWorld world;
    UiSystem ui{world.engine()};
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace eng::test
