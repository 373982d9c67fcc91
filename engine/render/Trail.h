// A trail: a ribbon that follows its object and fades out over `time` seconds (the blade).
// Points live in a fixed ring inside the component; nothing is allocated while it moves.
#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace eng {

class Trail : public Cloneable<Trail> {
public:
    ~Trail() override;   // leaves the renderer's lists even when destroyed without being disabled
    static constexpr int MaxPoints = 96;

    struct Point {
        Vec3 position{0.0f};
        double born = 0.0;          // game time the point was laid, seconds
    };

    bool emitting = true;           // lay new points while the object moves
    float time = 0.15f;             // seconds a point lives
    float startWidth = 0.25f;       // world units at the head (newest point)
    float endWidth = 0.0f;          // at the tail
    Color startColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color endColor = Color(0.55f, 0.8f, 1.0f, 0.0f);
    float minVertexDistance = 0.05f;  // world units between laid points
    BlendMode blend = BlendMode::Transparent;

    // Removes every point (after a teleport, so no streak crosses the screen).
    void Clear() { count_ = 0; }
    int PointCount() const { return count_; }
    // Point i, 0 = oldest.
    const Point& PointAt(int i) const { return points_[static_cast<std::size_t>((head_ + MaxPoints - count_ + 1 + i) % MaxPoints)]; }
    // The fraction of its life point i has used at game time now (0 new, 1 gone).
    float AgeFraction(int i, double now) const;
    // Lays a point when the object moved far enough and drops expired points; the engine
    // calls it after every frame. While emitting, the ribbon ends at the object itself.
    void Advance(double now);

protected:
    void OnAfterFrame(float dt) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::array<Point, MaxPoints> points_{};
    int head_ = MaxPoints - 1;      // index of the newest point
    int count_ = 0;
};

}  // namespace eng
