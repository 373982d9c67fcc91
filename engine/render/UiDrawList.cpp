// The draw list's writers: quads appended in order, batched by texture.
#include "engine/render/UiDrawList.h"

namespace eng {

// Collects one frame's quads as a flat vertex array plus runs of quads that share a texture. Begin
// must come first in a frame: it empties both but keeps their capacity.
UiDrawList::UiDrawList() {
    vertices_.reserve(4 * 512);
    batches_.reserve(64);
}

void UiDrawList::Begin(Vec2 screenSize, uint64_t frame) {
    vertices_.clear();
    batches_.clear();
    screenSize_ = screenSize;
    frame_ = frame;
}

void UiDrawList::AddQuad(const Image* texture, const UiVertex& v0, const UiVertex& v1, const UiVertex& v2,
                         const UiVertex& v3) {
    const uint32_t quad = static_cast<uint32_t>(vertices_.size() / 4);
    // Only the last batch can grow, which keeps the draw order: textures A, A, B, A give three
    // batches, starting at quads 0, 2 and 3.
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, quad, 0});
    ++batches_.back().quadCount;
    vertices_.push_back(v0);
    vertices_.push_back(v1);
    vertices_.push_back(v2);
    vertices_.push_back(v3);
}

void UiDrawList::AddRect(const Image* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba8 color) {
    AddQuad(texture, {min, uvMin, color}, {{max.x, min.y}, {uvMax.x, uvMin.y}, color}, {max, uvMax, color},
            {{min.x, max.y}, {uvMin.x, uvMax.y}, color});
}

}  // namespace eng
