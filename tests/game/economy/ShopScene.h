// A runner scene around the upgrade shop: the money manager, the spawner, the automatic blade,
// the level's own blade with its knife, and the shipped shop in "Canvas/UpgradeButtons".
// Scenes reload from the same store, as a new level or launch would.
#pragma once

#include <functional>

#include "content/runner/BladeContent.h"
#include "content/runner/UpgradeShopContent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradeSystemManager.h"
#include "game/runner/Blade.h"
#include "game/runner/BladeAI.h"
#include "game/runner/Knife.h"
#include "game/runner/MoneySpawner.h"
#include "tests/support/TestWorld.h"

namespace game::test {

class ShopWorld {
public:
    using Tweak = std::function<void(UpgradeSystemManager&)>;

    // Loads the scene (again), with the run's money stored first when given; tweak changes the
    // shop's scene values before it starts. One frame runs.
    void Load(Tweak tweak = {}) {
        const int index = world.LoadScene([this, tweak](eng::Engine& e, eng::Scene&) {
            e.CreateObject("Money").AddComponent<MoneyManager>().moneyPoolCount = 0;
            spawner = &e.CreateObject("Spawner").AddComponent<MoneySpawner>();
            bladeAI = &e.CreateObject("BladeAI").AddComponent<BladeAI>();

            eng::SceneObject& camObject = e.CreateObject("RunnerCamera");
            camObject.SetTag("MainCamera");
            camObject.SetPosition(eng::Vec3(0, 0, -10));
            camObject.AddComponent<eng::Camera>().SetOrthographic(true);
            blade = &content::BuildPlayerBlade(e, nullptr, nullptr);

            eng::SceneObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<eng::Canvas>();
            e.CreateObject("UpgradeButtons", &canvas);
            shop = &content::BuildUpgradeShop(e, buttonCount);
            if (tweak) tweak(*shop);
        });
        (void)index;
        world.Tick();
    }

    void SetRunMoney(float amount) {
        MoneyManager& m = *MoneyManager::Instance();
        m.IncreaseCurrentMoneyAndWrite(amount - m.currentMoney);
    }
    float RunMoney() { return world.store().GetFloat("CurrentMoney"); }
    eng::SceneObject& Card(int n) const {
        static const char* names[] = {"Upgrade1", "Upgrade2", "Upgrade3", "Upgrade4"};
        return *shop->Owner().FindChild(names[n - 1]);
    }
    eng::Button& ButtonOf(int n) const { return *Card(n).GetComponent<eng::Button>(); }
    const std::string& LevelText(int n) const { return Card(n).FindChild("Level")->GetComponent<eng::Label>()->Text(); }
    const std::string& PriceText(int n) const {
        return Card(n).FindChild("MoneyAmount")->GetComponent<eng::Label>()->Text();
    }
    eng::SceneObject& KnifeObject() const { return *blade->Owner().FindChild("Knife2"); }
    // A tap on the card through the interface, as a finger makes it.
    void Tap(int n) {
        const eng::Vec2 at = Card(n).GetComponent<eng::UiRect>()->ScreenRect().Center();
        world.touches().Press(1, at);
        world.Tick();
        world.touches().Release(1);
        world.Tick();
    }

    int buttonCount = 3;   // what the builder shows
    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
    UpgradeSystemManager* shop = nullptr;
    MoneySpawner* spawner = nullptr;
    BladeAI* bladeAI = nullptr;
    Blade* blade = nullptr;
};

}  // namespace game::test
