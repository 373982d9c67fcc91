// The joystick's touch area, and its ring and knob on a canvas over the world's signs.
#include "content/idle/IdleInterfaceContent.h"

#include "content/idle/ZoneClearHint.h"
#include "content/kit/Palette.h"
#include "content/kit/Widgets.h"
#include "content/level/RunnerInterface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShapes.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Tags.h"
#include "game/frame/TutorialTypes.h"
#include "game/guidance/TutorialManager.h"

namespace content {
namespace {

// Over the room signs (20) and the idle hint (21), under the rooms' panels (30).
constexpr int JoystickLookSortOrder = 25;

}  // namespace

eng::SceneObject& BuildIdleInterface(eng::Engine& e, RunnerInterface& ui) {
    eng::SceneObject& root = e.CreateObject("IdleInterface");
    root.AddComponent<eng::Canvas>().sortOrder = 1;   // the touch area: under the zone signs and every panel

    eng::SceneObject& area = kit::Stretched(e, "Joystick", root);
    area.SetTag(game::Tags::Joystick);
    auto& stick = area.AddComponent<eng::Joystick>();

    // The ring and knob are drawn on a canvas of their own over the zones' and the rooms' signs
    // (a thumb's stick is never hidden by what lies in the world) and under the panels; it takes
    // no touches, so a sign under the ring still opens. It shows only while a thumb holds the stick.
    eng::SceneObject& look = e.CreateObject("JoystickLook");
    look.AddComponent<eng::Canvas>().sortOrder = JoystickLookSortOrder;
    eng::SceneObject& ring = kit::Pinned(e, "Background", look, eng::Vec2(0.5f), eng::Vec2(0.0f), eng::Vec2(320.0f));
    kit::Picture(ring, eng::UiShapes::Disc(64, 10)).color = Palette::White.WithAlpha(0.85f);
    eng::SceneObject& fill = kit::Stretched(e, "Inside", ring);
    kit::Picture(fill, eng::UiShapes::Disc(64)).color = Palette::Dark.WithAlpha(0.18f);
    eng::SceneObject& knob = kit::Pinned(e, "Handle", ring, eng::Vec2(0.5f), eng::Vec2(0.0f), eng::Vec2(136.0f));
    kit::Picture(knob, eng::UiShapes::Disc(64)).color = Palette::Green;
    eng::SceneObject& knobRim = kit::Stretched(e, "Rim", knob);
    kit::Picture(knobRim, eng::UiShapes::Disc(64, 8)).color = Palette::White;
    stick.background = ring.GetComponent<eng::UiRect>();
    stick.handle = knob.GetComponent<eng::UiRect>();
    ring.SetActive(false);
    root.SetActive(false);

    // The stick's "DRAG TO MOVE" keeps clear of the zones' signs.
    eng::SceneObject* drag = ui.tutorialManager ? ui.tutorialManager->Owner().FindChild(game::TutorialTypes::DragAndMove) : nullptr;
    if (drag) {
        auto& clear = drag->AddComponent<ZoneClearHint>();
        eng::SceneObject* plate = drag->FindChild("Hint");
        eng::SceneObject* hand = drag->FindChild("Hand");
        clear.plate = plate ? plate->GetComponent<eng::UiRect>() : nullptr;
        clear.hand = hand ? hand->GetComponent<eng::UiRect>() : nullptr;
        auto& group = drag->AddComponent<eng::CanvasGroup>();
        group.blocksRaycasts = false;
        clear.group = &group;
    }
    return root;
}

}  // namespace content
