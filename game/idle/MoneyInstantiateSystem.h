// The paying effect: a burst of 8 banknotes from its spawn point, one every 0.05 s, each
// living 0.65 s. The character makes a copy of the effect at a successful payment.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"

namespace game {

class MoneyInstantiateSystem : public eng::Cloneable<MoneyInstantiateSystem> {
public:
    static constexpr int BurstCount = 8;
    static constexpr float BurstGap = 0.05f;      // seconds between two notes
    static constexpr float NoteLifetime = 0.65f;  // seconds

    eng::Ref<eng::SceneObject> pathMoney;         // child "PathMoney": the banknote template, hidden
    eng::Ref<eng::SceneObject> moneySpawnPoint;   // child "PathInstantiatePoint"

    eng::Routine SpawnMoney();

protected:
    void OnStart() override;
};

}  // namespace game
