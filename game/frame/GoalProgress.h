// The runner's bar toward the goal: filled by the run's money over the level's target, and
// gone once the offer is taken (the idle world has its own counters).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace eng {
class UiImage;
}

namespace game {

class GManager;

class GoalProgress : public eng::Cloneable<GoalProgress> {
public:
    eng::Ref<GManager> gManager;     // the level's target; found when the bar starts
    eng::Ref<eng::UiImage> fill;     // a filled image, 0..1 across
    eng::Ref<eng::SceneObject> bar;  // the whole bar, hidden after the transition

    // The share of target that run covers, 0..1.
    static float Share(float run, float target);

protected:
    void OnStart() override;
    void OnFrame(float dt) override;
};

}  // namespace game
