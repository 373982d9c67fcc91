// The automatic blade bought in the upgrade shop: at a fixed interval it shows the "Hand" of
// the oldest listed banknote, which then cuts that note.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"

namespace game {

class MoneySpawner;

class BladeAI : public eng::Cloneable<BladeAI> {
public:
    // The lowest height (world y) at which the oldest note may be cut automatically.
    static constexpr float MinCutHeight = 3.0f;

    eng::Ref<MoneySpawner> moneySpawner;   // found by type when the component starts
    float upgradeBlade = 10.0f;            // seconds between automatic cuts; 10 or more is off
    float time = 0.0f;                     // seconds since the automatic blade last acted

    // Shows the "Hand" of the first note in the spawner's moneys when it is high enough.
    void CutMoney();
    // The shop's third upgrade: half a second off the interval, stored as "BladeUpgrade".
    void BladeUpgrade();

protected:
    void OnStart() override;
    void OnFrame(float dt) override;
};

}  // namespace game
