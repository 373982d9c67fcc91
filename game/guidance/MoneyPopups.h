// Floating texts where the run's money changes: "+2" rising from a cut note, "-200" from a
// cut tax note, "-30%" from a bomb. A fixed set of labels made with the scene is reused oldest
// first, so a burst of cuts never allocates.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "game/frame/Singleton.h"

namespace eng {
class Camera;
class Label;
}  // namespace eng

namespace game {

class MoneyPopups : public Singleton<MoneyPopups> {
public:
    std::vector<eng::Ref<eng::Label>> labels;   // scene data: hidden labels under a canvas, used in turn
    eng::Ref<eng::Camera> cam;                  // the camera the world positions are seen through
    float lifeTime = 0.8f;                      // seconds a text rises and fades
    float rise = 140.0f;                        // screen pixels it rises over its life, at 960 pixels high
    eng::Color gainColor{0.2f, 0.78f, 0.35f, 1.0f};
    eng::Color lossColor{0.9f, 0.28f, 0.3f, 1.0f};

    // "+amount" at a world position, in the gain colour.
    void Gain(float amount, eng::Vec3 worldPosition);
    // "-amount" in the loss colour.
    void Loss(float amount, eng::Vec3 worldPosition);
    // "-percent%" in the loss colour.
    void LossPercent(int percent, eng::Vec3 worldPosition);

protected:
    void OnStart() override { flights_.resize(labels.size()); }
    void OnFrame(float dt) override;

private:
    struct Flight {
        eng::Vec2 from{0.0f};   // screen pixels where it appeared
        float age = -1.0f;      // seconds since it appeared; below 0 when the label is free
    };
    eng::Label* Take(eng::Vec3 worldPosition, eng::Color color);
    void Place(std::size_t index);
    std::vector<Flight> flights_;
    std::size_t next_ = 0;
};

}  // namespace game
