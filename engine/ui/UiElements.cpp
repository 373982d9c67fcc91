// The interface's elements, walked in draw order.
#include "engine/ui/UiElements.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// Flattens the interface tree into records, parents before children. ListUiElements starts at each
// active root canvas, and Visit hands placement, alpha and touch blocking down by value, so a
// group affects its own subtree and not its siblings. The output vector and the order counter are
// shared by the whole walk.
template <class T>
const T* Enabled(const SceneObject& o) {
    const T* c = o.GetComponent<T>();
    return c && c->IsEnabled() ? c : nullptr;
}

// The text a button shows: the first label at or below it.
const Label* FirstLabel(const SceneObject& o) {
    if (const Label* label = Enabled<Label>(o)) return label;
    // Depth first in child order; an inactive child hides its whole subtree, while a disabled
    // label is passed over and its children are still searched.
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        if (o.Child(i).IsActiveInHierarchy())
            if (const Label* label = FirstLabel(o.Child(i))) return label;
    return nullptr;
}

struct Walk {
    std::vector<UiElement>& out;
    int order = 0;

    void Visit(const SceneObject& o, const UiPlacement& placement, float alpha, bool blocks) {
        if (const CanvasGroup* group = Enabled<CanvasGroup>(o)) {
            // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            blocks = blocks && group->blocksRaycasts;
        }
        const UiImage* image = Enabled<UiImage>(o);
        const Label* label = Enabled<Label>(o);
        const Button* button = Enabled<Button>(o);
        const bool joystick = Enabled<Joystick>(o) != nullptr;
        // A button alone is no touch target; it needs an image or label with raycastTarget, or a
        // joystick, on the same object.
        const bool target = (image && image->raycastTarget) || (label && label->raycastTarget) || joystick;
        const bool touch = blocks && target;
        const bool drawn = alpha > 0.0f && ((image && image->color.a > 0.0f) ||
                                            (label && label->color.a > 0.0f && !label->Text().empty()));
        // A fully faded element stays listed while it takes touches.
        if ((image || label || button || joystick) && (drawn || touch)) {
            UiElement e;
            e.path = o.Path();
            // A joystick without a button or label is reported as an image.
            e.kind = button ? UiElementKind::Button : label ? UiElementKind::Label : UiElementKind::Image;
            if (const Label* shown = button ? FirstLabel(o) : label) e.text = shown->Text();
            e.rect = UiLayout::Bounds(placement);
            e.touch = touch;
            // Counts listed elements only, so it equals the element's index in the result.
            e.order = order++;
            out.push_back(std::move(e));
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            const SceneObject& child = o.Child(i);
            // Children are visited even when this object was not listed.
            if (child.IsActiveInHierarchy()) Visit(child, UiLayout::Child(placement, child), alpha, blocks);
        }
    }
};

}  // namespace

const char* KindName(UiElementKind kind) {
    switch (kind) {
    case UiElementKind::Button: return "button";
    case UiElementKind::Label: return "label";
    case UiElementKind::Image: break;
    }
    return "image";
}

std::vector<UiElement> ListUiElements(const UiSystem& ui) {
    std::vector<UiElement> out;
    Walk walk{out};
    const Vec2 screen = ui.ScreenSize();
    ui.VisitRootCanvases([&](const Canvas& canvas) {
        // Visit checks activity only for children, so the root is checked here.
        if (canvas.Owner().IsActiveInHierarchy())
            walk.Visit(canvas.Owner(), UiLayout::CanvasRoot(canvas, screen), 1.0f, true);
    });
    return out;
}

}  // namespace eng
