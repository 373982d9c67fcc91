// The interface's place in the frame: right after input is sampled it hit-tests every touch
// against the canvases (topmost first), presses and releases buttons and drives joysticks, so a
// press handler runs before any component's frame call sees the frame; after the after-frame
// calls it applies button colours; the draw list is built when a renderer asks for it (a window's
// frame, a screenshot), never in a headless frame that is not drawn. The host (or test) makes one per
// engine; it adds itself to the engine's subsystems (engine.Find<UiSystem>() finds it) and leaves when destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/frame/Subsystem.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Engine;
class Canvas;
class Button;
enum class ButtonState : uint8_t;
class Joystick;
class SceneObject;

class UiSystem : public Subsystem, public ScreenOverlay {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // --- Questions the game asks (valid from the start of a frame, for the touches of that frame).
    // The primary pointer is over something of the interface that takes touches (a raycast
    // target: a button's image, a panel, the joystick's area) this frame.
    bool IsPointerOverInterface() const;
    bool IsTouchOverInterface(int32_t touchId) const;
    // The touch went down on the interface and has not ended: the interface owns it even after
    // the finger slides off, so a drag that starts on a button never cuts.
    bool IsTouchOwnedByInterface(int32_t touchId) const;
    // The topmost raycast target under a screen point, or nullptr.
    SceneObject* HitTest(Vec2 screenPoint) const;
    // What this frame's touches make of a button: Normal, Highlighted or Pressed.
    ButtonState InputStateOf(const Button& button) const;

    // This frame's draw list, built now when not yet built this frame. The renderer calls it
    // from its Render turn, whichever subsystem runs first.
    const UiDrawList& DrawList() override;

    // The enabled canvases that start a layout of their own, in draw order (tools and tests).
    void VisitRootCanvases(const std::function<void(const Canvas&)>& visit) const;
    Vec2 ScreenSize() const;

    // Canvases call these when they are enabled and disabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Subsystem turns.
    void InputSampled(InputState& input) override;
    void Render() override;
    void SceneUnloading() override;

private:
    struct TouchSlot {
        int32_t id = -1;             // -1: free
        bool overInterface = false;
        bool owned = false;
        bool ended = false;          // ended this frame: still answers queries, freed next frame
        bool seen = false;
        Ref<Button> pressed;         // the button this touch went down on
        Ref<Button> hovered;         // the button under it now
        Ref<Joystick> joystick;      // the joystick it steers
    };
    struct Hit {
        SceneObject* target = nullptr;
        bool interactable = true;    // no non-interactable group above the target
    };
    TouchSlot* SlotFor(int32_t id);
    const TouchSlot* FindSlot(int32_t id) const;
    Hit HitTestDetailed(Vec2 screenPoint) const;
    void HandleTouch(const Touch& touch);
    void EndTouch(TouchSlot& slot, const Hit& hit, bool completed);
    void ApplyButtonStates();
    // Sorts the canvases and applies the button colours, once a frame (when the draw list is built).
    void SettleButtons();
    void Build();
    void SortCanvases();
    bool IsRootCanvas(const Canvas& canvas) const;

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;      // enabled canvases, by sort order
    std::array<TouchSlot, InputState::MaxTouches> slots_{};
    int32_t primaryId_ = -1;                 // the first finger down, as the input's primary pointer
    UiDrawList drawList_;
    bool built_ = false;
    uint64_t settledFrame_ = 0;
    bool settled_ = false;
};

}  // namespace eng
