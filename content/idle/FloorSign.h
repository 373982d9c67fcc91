// Keeps a pay zone's sign (the direct children of its "Canvas", an interface of its own) over
// the zone on screen: each child keeps its offset from the zone's floor point as the camera
// moves, the whole sign kept inside the safe area below the top bar. Two signs kept at the same
// edge would stand on one another: a sign steps aside from the signs placed before it. Behind
// the camera, or under the runner's camera, the sign is not drawn.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
class Canvas;
class UiRect;
}  // namespace eng

namespace content {

class FloorSign : public eng::Cloneable<FloorSign> {
public:
    // Room for the children a sign places, made as the scene is built: a sign first shown in
    // play (the stack's "FULL") starts without allocating.
    static constexpr std::size_t ChildRoom = 8;
    FloorSign() { children_.reserve(ChildRoom); }
    FloorSign(const FloorSign& other)
        : eng::Cloneable<FloorSign>(other), camera(other.camera), floorOffset(other.floorOffset) {
        children_.reserve(ChildRoom);
    }
    ~FloorSign() override;

    eng::Ref<eng::Camera> camera;   // the idle world's camera; the sign shows only while it draws
    eng::Vec3 floorOffset{0.0f};    // the point the sign stands on, from the zone's origin (world units)

protected:
    void OnStart() override;
    void OnAfterFrame(float dt) override;

private:
    struct Placed {
        eng::Ref<eng::UiRect> rect;
        eng::Vec2 offset{0.0f};   // reference pixels from the floor point
    };
    std::vector<Placed> children_;
    eng::Vec2 extentMin_{0.0f}, extentMax_{0.0f};   // the shown children's box from the floor point, reference pixels
    eng::Ref<eng::Canvas> canvas_;
    // Where the sign stood when last placed (screen pixels), for the signs placed after it.
    eng::Vec2 placedCenter_{0.0f}, placedHalf_{0.0f};
    bool placed_ = false;
};

}  // namespace content
