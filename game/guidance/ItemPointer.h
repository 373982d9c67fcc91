// An on-screen marker for one item in the world: a sign over the item while it is well inside
// the screen, an arrow pinned to the edge margin while it is not, turned toward the item.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class UiRect;
class UiImage;
class Image;
}  // namespace eng

namespace game {

class ItemPointer : public eng::Cloneable<ItemPointer> {
public:
    eng::Ref<eng::SceneObject> target;              // the item to mark; empty: the pointer does nothing
    eng::Ref<eng::UiRect> pointerRectTransform;     // placement of the child "Pointer"
    float borderSize = 100.0f;                      // edge margin, screen pixels
    eng::Ref<eng::UiImage> image;                   // the image on "Pointer"
    std::shared_ptr<const eng::Image> arrow;        // shown while the item is outside the margin
    std::shared_ptr<const eng::Image> sign;         // shown while it is inside

    // Shows the marker and makes item its target for the rest of the scene.
    void SetItemTransformForTutorials(eng::SceneObject& item);
    // Turns the marker by the item's direction from the main camera.
    void Rotation();

protected:
    void OnCreate() override;
    void OnFrame(float dt) override;
};

}  // namespace game
