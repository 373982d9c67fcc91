// The one-time hint of what a hazard costs: the first tax note and the first bomb a player
// ever meets each show, for a few seconds, what touching them takes from the run's money.
// What was seen is kept in the store ("HazardHintsSeen"), so each hint shows once for good.
#pragma once

#include <cstdint>

#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"
#include "game/frame/Singleton.h"

namespace game {

enum class HazardKind : int32_t { Tax = 1, Bomb = 2 };   // bits of "HazardHintsSeen"

class HazardHint : public Singleton<HazardHint> {
public:
    static constexpr float ShowSeconds = 3.5f;
    static constexpr float PopSeconds = 0.3f;

    eng::Ref<eng::SceneObject> panel;     // the hint's backplate, shown while a hint is up
    eng::Ref<eng::SceneObject> taxRow;    // "-200" and what costs it
    eng::Ref<eng::SceneObject> bombRow;   // "-30%" and what costs it
    float rowStep = 90.0f;                // reference pixels between the two rows when both show

    // A hazard of kind has just flown up: the first one a player ever meets shows its hint.
    // Without a hint in the scene nothing is shown and nothing is stored.
    static void Met(HazardKind kind);
    // Whether the player has seen the hint of kind (in any launch).
    static bool Seen(HazardKind kind);

    // Shows kind's row (beside the other's if it is up) and hides the hint ShowSeconds later.
    void Show(HazardKind kind);
    bool IsShowing() const;

protected:
    void OnStart() override;

private:
    eng::Routine HideLater();
    void Place();
    eng::RoutineId hiding_{};
};

}  // namespace game
