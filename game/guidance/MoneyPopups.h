// Floating texts where the run's money changes: "+2" rising from a cut note, "-200" from a
// cut tax note, "-30%" from a bomb. A fixed set of labels made with the scene is reused oldest
// first, so a burst of cuts never allocates. The texts keep out of each other's way: a gain
// close to a young gain adds to it ("+5" and "+2" read "+7"), any other text that would land
// on one already in flight moves aside, and none rises into the combo's text. A loss is larger,
// drawn over the gains, stays longer and flashes the screen's edge red.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "game/frame/Singleton.h"

namespace eng {
class Camera;
class Label;
class UiImage;
class UiRect;
}  // namespace eng

namespace game {

class MoneyPopups : public Singleton<MoneyPopups> {
public:
    std::vector<eng::Ref<eng::Label>> labels;       // scene data: hidden labels under a canvas, used in turn
    std::vector<eng::Ref<eng::Label>> lossLabels;   // the losses' own, drawn over the gains; empty: losses use labels
    eng::Ref<eng::Camera> cam;                      // the camera the world positions are seen through
    eng::Ref<eng::UiRect> keepClear;                // a text no popup rises into while it shows (the combo's)
    eng::Ref<eng::UiImage> edgeFlash;               // a glow along the screen's edge, shown by a loss
    float lifeTime = 0.8f;                          // seconds a gain rises and fades
    float lossLifeTime = 1.2f;                      // .. and a loss
    float lossScale = 1.4f;                         // a loss's size against a gain's
    float mergeAge = 0.3f;                          // a gain this young takes in a new one beside it
    float flashTime = 0.4f;                         // seconds the edge's flash fades over
    float flashAlpha = 0.8f;                        // its start
    float rise = 140.0f;                            // screen pixels it rises over its life, at 960 pixels high
    eng::Color gainColor{0.2f, 0.78f, 0.35f, 1.0f};
    eng::Color lossColor{0.9f, 0.28f, 0.3f, 1.0f};

    // "+amount" at a world position, in the gain colour.
    void Gain(float amount, eng::Vec3 worldPosition);
    // "-amount" in the loss colour.
    void Loss(float amount, eng::Vec3 worldPosition);
    // "-percent%" in the loss colour.
    void LossPercent(int percent, eng::Vec3 worldPosition);

    // Where the text of label index (labels first, then lossLabels) lies on screen now, pixels;
    // an empty box while it is not in flight.
    struct Box {
        eng::Vec2 min{0.0f}, max{0.0f};
        bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    };
    Box TextBox(std::size_t index) const;
    std::size_t Count() const { return labels.size() + lossLabels.size(); }
    eng::Label* LabelAt(std::size_t index) const;

protected:
    void OnStart() override { flights_.resize(Count()); }
    void OnFrame(float dt) override;

private:
    struct Flight {
        eng::Vec2 from{0.0f};   // screen pixels where it appeared
        float age = -1.0f;      // seconds since it appeared; below 0 when the label is free
        float amount = 0.0f;    // a gain's sum so far
        bool loss = false;
    };
    eng::Label* Take(eng::Vec3 worldPosition, eng::Color color, bool loss);
    // Moves flight index's start aside until its text meets no other text in flight.
    void Spread(std::size_t index);
    eng::Vec2 At(std::size_t index) const;   // where its text's middle is now
    eng::Vec2 AtAge(std::size_t index, float age) const;
    Box PathBox(std::size_t index) const;     // what its text covers from now to the end of its rise
    Box BoxAt(std::size_t index, eng::Vec2 centre) const;
    void Place(std::size_t index);
    std::vector<Flight> flights_;
    std::size_t nextGain_ = 0, nextLoss_ = 0;
    float flashAge_ = -1.0f;
};

}  // namespace game
