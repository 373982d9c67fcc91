// The upgrade shop's row of buttons without their effects: finds the four buttons under its
// object, keeps each button's level and price in the settings store, draws every button as
// affordable or not each frame and sells an upgrade. UpgradeSystemManager adds what each
// purchase changes in the runner.
#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class Button;
class Label;
class UiImage;
}  // namespace eng

namespace game {

class UpgradeSystemBaseManager : public eng::Cloneable<UpgradeSystemBaseManager> {
public:
    int32_t upgradeButtonCount = 2;   // buttons shown, 1 to 4; any other value shows none
    int32_t percent = 0;              // from level 10 on each purchase multiplies the price by 100 / percent

    // Button 1: its price at level 1, its step (the table entry of its current level,
    // refreshed every frame) and its price table.
    int32_t upgrade1BeginMoney = 0;
    int32_t upgrade1IncreasingMoneyAmountPerLevel = 0;
    int32_t upgrade1Level1 = 0, upgrade1Level2 = 0, upgrade1Level3 = 0, upgrade1Level4 = 0, upgrade1Level5 = 0;
    int32_t upgrade1Level6 = 0, upgrade1Level7 = 0, upgrade1Level8 = 0, upgrade1Level9 = 0, upgrade1Level10 = 0;
    int32_t upgrade2BeginMoney = 0;
    int32_t upgrade2IncreasingMoneyAmountPerLevel = 0;
    int32_t upgrade2Level1 = 0, upgrade2Level2 = 0, upgrade2Level3 = 0, upgrade2Level4 = 0, upgrade2Level5 = 0;
    int32_t upgrade2Level6 = 0, upgrade2Level7 = 0, upgrade2Level8 = 0, upgrade2Level9 = 0, upgrade2Level10 = 0;
    int32_t upgrade3BeginMoney = 0;
    int32_t upgrade3IncreasingMoneyAmountPerLevel = 0;
    int32_t upgrade3Level1 = 0, upgrade3Level2 = 0, upgrade3Level3 = 0, upgrade3Level4 = 0, upgrade3Level5 = 0;
    int32_t upgrade3Level6 = 0, upgrade3Level7 = 0, upgrade3Level8 = 0, upgrade3Level9 = 0, upgrade3Level10 = 0;
    // Button 4 has no table: each purchase adds its step to the price.
    int32_t upgrade4BeginMoney = 0;
    int32_t upgrade4IncreasingMoneyAmountPerLevel = 0;

    // The buttons' parts, found by InitObjects under the children "Upgrade1" .. "Upgrade4".
    eng::Ref<eng::SceneObject> upgrade1Object;
    eng::Ref<eng::Label> upgarede1LevelText;
    eng::Ref<eng::Label> upgrade1MoneyText;
    eng::Ref<eng::Button> upgrade1Button;
    eng::Ref<eng::UiImage> upgrade1Image;
    eng::Ref<eng::UiImage> upgrade1MoneyImage;
    eng::Ref<eng::UiImage> moneyBG1;
    eng::Ref<eng::SceneObject> upgrade2Object;
    eng::Ref<eng::Label> upgarede2LevelText;
    eng::Ref<eng::Label> upgrade2MoneyText;
    eng::Ref<eng::Button> upgrade2Button;
    eng::Ref<eng::UiImage> upgrade2Image;
    eng::Ref<eng::UiImage> upgrade2MoneyImage;
    eng::Ref<eng::UiImage> moneyBG2;
    eng::Ref<eng::SceneObject> upgrade3Object;
    eng::Ref<eng::Label> upgarede3LevelText;
    eng::Ref<eng::Label> upgrade3MoneyText;
    eng::Ref<eng::Button> upgrade3Button;
    eng::Ref<eng::UiImage> upgrade3Image;
    eng::Ref<eng::UiImage> upgrade3MoneyImage;
    eng::Ref<eng::UiImage> moneyBG3;
    eng::Ref<eng::SceneObject> upgrade4Object;   // button 4 has no price background
    eng::Ref<eng::Label> upgarede4LevelText;
    eng::Ref<eng::Label> upgrade4MoneyText;
    eng::Ref<eng::Button> upgrade4Button;
    eng::Ref<eng::UiImage> upgrade4Image;
    eng::Ref<eng::UiImage> upgrade4MoneyImage;

    static constexpr int ButtonCount = 4;

    // When the shop starts: InitObjects, the first drawing, the buttons shown.
    virtual void Start();
    // Every frame: redraws the buttons and refreshes the steps from the price tables.
    virtual void Update();
    // Finds every button's parts, then ConfigureInitializedObjects.
    virtual void InitObjects();

    // Redraws the four buttons as affordable or not against the stored run's money.
    void SetUpgradeSystem();
    void SetUpgrade1UpgradeSystem();
    void SetUpgrade2UpgradeSystem();
    void SetUpgrade3UpgradeSystem();
    void SetUpgrade4UpgradeSystem();
    // Takes number from the run's money.
    void SetMoney(float number);
    // Creates missing levels (1) and prices (the begin prices) in the store and shows them.
    void ConfigureInitializedObjects();
    // Shows buttons 1 .. upgradeButtonCount; the others keep their state.
    void SetActiveUpgradeButtons();
    // Each button's step = its table entry for its stored level, when that level is 1 to 10.
    void UpgradesMoneySet();
    void Upgrade1MoneySet();
    void Upgrade2MoneySet();
    void Upgrade3MoneySet();

    // Button n's (1 to 4) stored level and price, and whether the stored run's money pays it.
    int32_t StoredLevel(int button) const;
    float StoredPrice(int button) const;
    bool IsAffordable(int button) const;
    // Button n's (1 to 3) price table entry for a level of 1 to 10.
    int32_t PriceTableEntry(int button, int level) const;

protected:
    void OnStart() final { Start(); }
    void OnFrame(float) final { Update(); }

    // One purchase of button n (1 to 4): checks the price shown against the stored run's
    // money, then raises the level, takes the price and sets the next one. False when nothing
    // was bought. The caller applies the effect.
    bool BuyUpgrade(int button);

private:
    // The fields of one button, by pointer, so the four buttons share one code path.
    struct ButtonParts {
        eng::Ref<eng::SceneObject>* object;
        eng::Ref<eng::Label>* levelText;
        eng::Ref<eng::Label>* moneyText;
        eng::Ref<eng::Button>* button;
        eng::Ref<eng::UiImage>* image;
        eng::Ref<eng::UiImage>* moneyImage;
        eng::Ref<eng::UiImage>* moneyBg;   // nullptr for button 4
        int32_t* beginMoney;
        int32_t* step;
    };
    ButtonParts Parts(int button);
    void FindParts(int button);
    void ConfigureLevel(int button);
    void ConfigurePrice(int button);
    void ShowLevel(int button, int32_t level);
    void DrawButton(int button);
    void RefreshStep(int button);
};

}  // namespace game
