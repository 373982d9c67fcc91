// ItemPointer: placement of the marker from the item's screen point, every frame.
#include "game/guidance/ItemPointer.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SetupError.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace game {

// Keeps a marker on the interface aligned with an item in the world. OnCreate finds the marker and
// its image, SetItemTransformForTutorials supplies the target, and each frame then projects the
// target to the screen, turns the marker through Rotation, picks the sprite and places it. Without
// a target or a main camera a frame changes nothing.
void ItemPointer::OnCreate() {
    eng::SceneObject* pointer = Owner().FindChild("Pointer");
    eng::Require(pointer, "no child \"Pointer\"");
    pointerRectTransform = pointer->GetComponent<eng::UiRect>();
    image = pointer->GetComponent<eng::UiImage>();
    // Replaces any value set on the field before creation.
    borderSize = 100.0f;
    if (!pointerRectTransform || !image)
        eng::FailSetup("\"Pointer\" needs a UiRect and a UiImage");
}

void ItemPointer::SetItemTransformForTutorials(eng::SceneObject& item) {
    if (pointerRectTransform) pointerRectTransform->Owner().SetActive(true);
    target = item;
}

void ItemPointer::Rotation() {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam || !target || !pointerRectTransform) return;
    const eng::Vec3 t = target->Position();
    const eng::Vec3 c = cam->Owner().Position();
    // The third component is the item's own depth, not a difference.
    const eng::Vec3 toItem(t.x - c.x, t.y - c.y, t.z);
    const float length = eng::Length(toItem);
    const eng::Vec3 d = length > 0.0f ? toItem / length : eng::Vec3(0.0f);
    // The angle comes from depth over sideways offset; height affects only the length. An item 3
    // to the right of the camera with its own z at 3 gives 45 degrees.
    const float angle = std::fmod(std::atan2(d.z, d.x) * 57.29578f, 360.0f);
    pointerRectTransform->Owner().SetLocalRotation(eng::EulerDegrees(0.0f, 0.0f, angle));
}

void ItemPointer::OnFrame(float) {
    if (!target || !pointerRectTransform || !image) return;
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) return;
    eng::Vec3 s = cam->WorldToScreenPoint(target->Position());
    const float b = borderSize;
    const eng::Vec2 screen = GetEngine().Input().screenSize;
    // The comparisons are strict, so a point exactly on the margin counts as outside. On a screen
    // 1080 wide with a margin of 100, x must lie between 100 and 980.
    const bool inside = s.x > b && s.y > b && s.x < screen.x - b && s.y < screen.y - b;
    Rotation();
    if (inside) {
        image->sprite = sign;
    } else {
        image->sprite = arrow;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. At a width of 150, 150 - 100 = 50 is raised to 100 and the marker sits
        // at x = 100.
        s.x = std::clamp(s.x, b, std::max(b, screen.x - b));
        s.y = std::clamp(s.y, b, std::max(b, screen.y - b));
    }
    pointerRectTransform->SetScreenPosition(eng::Vec2(s.x, s.y));
    eng::SceneObject& marker = pointerRectTransform->Owner();
    const eng::Vec3 local = marker.LocalPosition();
    marker.SetLocalPosition(eng::Vec3(local.x, local.y, 0.0f));
}

}  // namespace game
