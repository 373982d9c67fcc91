// UpgradeSystemManager: the presses of the four upgrade buttons and their effects in the runner.
#include "game/economy/UpgradeSystemManager.h"

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/SetupError.h"
#include "engine/ui/Button.h"
#include "game/runner/Blade.h"
#include "game/runner/BladeAI.h"
#include "game/runner/MoneySpawner.h"

namespace game {

// The base's start reaches the InitObjects override below, so presses are bound before these
// lookups. A component that is not found does not stop the start: the handlers test for it when a
// button is pressed.
void UpgradeSystemManager::Start() {
    UpgradeSystemBaseManager::Start();
    eng::Engine& engine = GetEngine();
    moneySpawner = engine.FindFirstObjectOfType<MoneySpawner>();
    bladeAI = engine.FindFirstObjectOfType<BladeAI>();
    blade = engine.FindFirstObjectOfType<Blade>();
}

// The base must run first, because it fills the button references that the loop below reads.
void UpgradeSystemManager::InitObjects() {
    UpgradeSystemBaseManager::InitObjects();
    eng::Ref<eng::Button>* buttons[ButtonCount] = {&upgrade1Button, &upgrade2Button, &upgrade3Button,
                                                    &upgrade4Button};
    // Both arrays share one order: index 0 pairs upgrade1Button with OnClickUpgrade1. A new button
    // needs an entry in each.
    void (UpgradeSystemManager::*presses[ButtonCount])() = {
        &UpgradeSystemManager::OnClickUpgrade1, &UpgradeSystemManager::OnClickUpgrade2,
        &UpgradeSystemManager::OnClickUpgrade3, &UpgradeSystemManager::OnClickUpgrade4};
    for (int i = 0; i < ButtonCount; ++i)
        if (eng::Button* button = buttons[i]->Get()) {
            // The member pointer is copied into a local so the listener captures it by value. The
            // array itself is gone once this method returns.
            auto press = presses[i];
            button->onClick.AddListener(this, [this, press] { (this->*press)(); });
        }
}

void UpgradeSystemManager::HideKnife() {
    if (!blade || !blade->knife)
        eng::FailSetup("the scene has no Blade with a knife; nothing bought");
    blade->knife->SetActive(false);
}

MoneySpawner& UpgradeSystemManager::RequireSpawner() {
    eng::Require(moneySpawner, "the scene has no MoneySpawner; nothing bought");
    return *moneySpawner;
}

// Every component an effect needs is found before the purchase, so a scene without it loses
// no money for nothing.
void UpgradeSystemManager::OnClickUpgrade1() {
    HideKnife();
    MoneySpawner& spawner = RequireSpawner();
    if (BuyUpgrade(1)) spawner.MoneyCreateDelayUpgrade();
}

void UpgradeSystemManager::OnClickUpgrade2() {
    HideKnife();
    MoneySpawner& spawner = RequireSpawner();
    // Both spawner calls depend on the purchase, so a refused press leaves the draw unchanged.
    if (BuyUpgrade(2)) {
        spawner.MoneyUpgradeCount();
        spawner.MoneyUpgrade();
    }
}

void UpgradeSystemManager::OnClickUpgrade3() {
    HideKnife();
    // This button needs two separate components: HideKnife tests the player's blade, and this line
    // the automatic one that gets the upgrade.
    eng::Require(bladeAI, "the scene has no BladeAI; nothing bought");
    BladeAI& automatic = *bladeAI;
    if (BuyUpgrade(3)) automatic.BladeUpgrade();
}

// The result is ignored because no effect follows. BuyUpgrade has already raised the level and
// price.
void UpgradeSystemManager::OnClickUpgrade4() { BuyUpgrade(4); }

// Only the objects are hidden. Levels and prices stay in the store, and SetActiveUpgradeButtons
// can show the first buttons again.
void UpgradeSystemManager::CloseButtons() {
    for (eng::Ref<eng::SceneObject>* object : {&upgrade1Object, &upgrade2Object, &upgrade3Object, &upgrade4Object})
        if (eng::SceneObject* o = object->Get()) o->SetActive(false);
}

}  // namespace game
