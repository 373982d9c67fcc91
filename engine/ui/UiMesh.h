// Inside the interface: the quads of one image or one label, appended to the draw list.
#pragma once

#include "engine/render/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace eng {

class UiImage;
class Label;

namespace UiMesh {
// alpha: the canvas groups' product above the element.
void AppendImage(UiDrawList& list, const UiImage& image, const UiPlacement& placement, float alpha);
void AppendLabel(UiDrawList& list, const Label& label, const UiPlacement& placement, float alpha);
}  // namespace UiMesh

}  // namespace eng
