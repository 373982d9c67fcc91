// The runner's upgrade shop: the base's buttons with what each purchase changes. Button 1 adds
// a note to each wave, button 2 a denomination to the draw, button 3 shortens the automatic
// blade's interval; button 4 only raises its own level and price.
#pragma once

#include "engine/core/Object.h"
#include "game/economy/UpgradeSystemBaseManager.h"

namespace game {

class Blade;
class BladeAI;
class MoneySpawner;

class UpgradeSystemManager : public eng::Cloneable<UpgradeSystemManager, UpgradeSystemBaseManager> {
public:
    eng::Ref<MoneySpawner> moneySpawner;   // found by type when the shop starts
    eng::Ref<BladeAI> bladeAI;             // the automatic blade, found by type
    eng::Ref<Blade> blade;                 // the player's blade, found by type

    // The base's start, then the runner's three components. The per-frame step is the base's.
    void Start() override;
    // The base's, then each button's press bound to its OnClickUpgrade.
    void InitObjects() override;

    // Presses of buttons 1 to 3 hide the blade's knife whether or not they buy.
    void OnClickUpgrade1();
    void OnClickUpgrade2();
    void OnClickUpgrade3();
    void OnClickUpgrade4();
    // Hides each of the four buttons that exists.
    void CloseButtons();

protected:

private:
    void HideKnife();
    MoneySpawner& RequireSpawner();
};

}  // namespace game
