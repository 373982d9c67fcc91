// The paying effect: a burst of 8 banknotes from its spawn point, one every 0.05 s, each
// living 0.65 s; the effect ends 3 s after it began. The character keeps a few copies of the
// effect and plays one at each successful payment; each copy makes its 8 notes when it is made
// and shows them in turn, so a payment makes nothing new.
#pragma once

#include <array>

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
    static constexpr float Lifetime = 3.0f;       // seconds from the payment to the effect's end

    eng::Ref<eng::SceneObject> pathMoney;         // child "PathMoney": the banknote template, hidden
    eng::Ref<eng::SceneObject> moneySpawnPoint;   // child "PathInstantiatePoint"

    // Plays the burst from where the shown effect stands; Lifetime later the effect hides
    // itself, as a destroy would take it then, ready to play again.
    void Play();
    // Shown and not at its end yet.
    bool IsPlaying() const { return end_ >= 0.0; }
    eng::Routine SpawnMoney();

protected:
    void OnCreate() override;
    void OnAfterFrame(float dt) override;

private:
    void HideNote(int i);

    std::array<eng::Ref<eng::SceneObject>, BurstCount> notes_;   // copies of pathMoney, hidden at rest
    std::array<double, BurstCount> noteEnds_{};                   // game time each shown note goes; < 0: hidden
    double end_ = -1.0;                                           // game time the effect ends; < 0: not playing
};

}  // namespace game
