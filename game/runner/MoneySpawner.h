// The runner's money spawner: once the start tap came and the tutorial is over, it launches
// banknotes from the pools in timed waves, and a tax note and a bomb every 10 to 14 s.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"
#include "game/runner/HazardCopies.h"

namespace game {

class MoneySpawner : public eng::Cloneable<MoneySpawner> {
public:
    static constexpr int32_t MaxNotesPerWave = 4;          // the waves the spawner knows: 1 to 4 notes

    std::string moneyTag = "OneDollar";                    // denomination of the next note; drawn by MoneyUpgrade
    eng::Ref<eng::SceneObject> moneyTemplate;              // the opening object, copied once when spawning starts
    std::vector<eng::Ref<eng::SceneObject>> spawnPoints;   // note and tax spawn points (world position and rotation)
    std::vector<eng::Ref<eng::SceneObject>> bombSpawnPoints;
    eng::Ref<eng::SceneObject> taxTemplate;
    eng::Ref<eng::SceneObject> bombTemplate;
    int32_t updradeCount = 0;                              // highest denomination index drawn, 0..8 ("MoneyUpgrade")
    int32_t upgradeMoneyCount = 1;                         // notes per wave, 1..4 ("UpgradeMoneyCount")
    float spawnTime = 2.75f;                               // seconds between waves of 1 or 2 notes
    float threeSpawnTime = 3.5f;                           // seconds between waves of 3
    float fourSpawnTime = 4.5f;                            // seconds between waves of 4
    float time = 0.0f;                                     // seconds since the last wave began
    std::vector<eng::Ref<eng::SceneObject>> moneys;        // notes handed out by the pools, oldest first
    bool isGameStart = false;                              // set by the start tap
    bool started = false;                                  // spawning has begun
    bool finish = true;                                    // tax and bomb keep coming while true

    // Draws moneyTag uniformly among the first updradeCount + 1 denominations.
    void MoneyUpgrade();
    // One more note per wave, up to MaxNotesPerWave; stored as "UpgradeMoneyCount".
    void MoneyCreateDelayUpgrade();
    // One more denomination in the draw, up to 8; stored as "MoneyUpgrade".
    void MoneyUpgradeCount();

    // Steps of the every-frame main step.
    void StartSpawn();
    void SpawnMoney();
    void OneMoneySpawner();
    void TwoMoneySpawner();
    void ThreeMoneySpawner();
    void FourMoneySpawner();

    // Timed routines, all run on the spawner's own object.
    eng::Routine SpawnTax();
    eng::Routine SpawnBomb();
    eng::Routine TwoMoneySpawnDelayed();
    eng::Routine TwoMoneySpawnNonDelay();
    eng::Routine ThreeMoneySpawnDelayed();
    eng::Routine TwoAndOneSpawn();
    eng::Routine ThreeSpawnNonDelay();
    eng::Routine OneAndTwoSpawn();
    eng::Routine FourSpawnDelayed();
    eng::Routine FourSpawnNonDelay();
    eng::Routine OneAndThreeSpawn();
    eng::Routine TwoAndTwoSpawn();

    // Whether hazards come from this spawner's copies and go back to them: while its object is in
    // play, switched off or not. The run's goal switches the spawner off and its hazard routines
    // go on, so the hazards that still come take their turns among the same copies.
    bool TakesHazardsBack() const;
    // Takes back a tax note, bomb or cut tax note's halves that this spawner gave out, seconds
    // from now (0: at the end of this frame), as a destroy with that delay would take it: its copy
    // waits for its next turn. Anything else, or anything once the spawner's object has left
    // play, is destroyed then.
    void TakeBackHazard(eng::SceneObject& copy, float seconds);
    // The halves of a cut tax note, from the copies kept for them, at position and rotation.
    eng::SceneObject& TakeTaxHalves(const eng::SceneObject& original, eng::Vec3 position, eng::Quat rotation);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnAfterFrame(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Launches one note of moneyTag from a random spawn point.
    void LaunchNote();
    // MoneyUpgrade, then LaunchNote: one note of a wave.
    void WaveNote();
    eng::SceneObject& RandomPoint(const std::vector<eng::Ref<eng::SceneObject>>& points, const char* which);
    eng::Routine SpawnHazard(bool bomb);
    // The copies due back by now go back, in the order they were asked for.
    void TakeBackDueHazards();
    // While the spawner is switched off its after-frame call stops: this routine takes the
    // copies back instead, each frame, until it is switched on again.
    eng::Routine TakeBackWhileOff();
    // The spawner leaves play: each copy still out ends with the destroy it stood for.
    void EndTakeBacks();

    // A hazard copy due back, in the order they were asked for (as delayed destroys run).
    struct TakeBack {
        eng::Ref<eng::SceneObject> copy;
        double at = 0.0;   // game time, seconds
    };
    // Each hazard asks at most twice (its end, and a bomb's end after it explodes), and at most
    // two of each kind fly at once.
    static constexpr std::size_t TakeBackCapacity = 16;
    std::array<TakeBack, TakeBackCapacity> takeBacks_{};
    std::size_t takeBackCount_ = 0;
    eng::RoutineId offRoutine_;
    eng::Ref<eng::SceneObject> openingCopy_;   // made hidden when the spawner starts, shown once
    HazardCopies taxCopies_, bombCopies_, taxHalfCopies_;
};

}  // namespace game
