// UpgradeSystemBaseManager: the buttons' stored levels and prices, their affordable and
// unaffordable looks, and the purchase that the derived shop adds its effects to.
#include "game/economy/UpgradeSystemBaseManager.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/guidance/Sounds.h"

namespace game {

namespace {

using Manager = UpgradeSystemBaseManager;

// DrawButton sets these as absolute colours each frame, so a tint given to the same image
// elsewhere lasts only until the next redraw.
constexpr eng::Color Green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr eng::Color Grey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr eng::Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr eng::Color Faded{1.0f, 1.0f, 1.0f, 0.6f};
constexpr eng::Color Button4Pressed{0.76f, 0.76f, 0.76f, 1.0f};
// The two icon colours differ only in alpha, 1 against 0.6, so an unaffordable button 4 keeps its
// hue and turns translucent.
constexpr eng::Color Button4Icon{0.0f, 0.5849056f, 0.01235464f, 1.0f};
constexpr eng::Color Button4IconFaded{0.0f, 0.5849056f, 0.01235464f, 0.6f};

// Pointers to members, so a button and a level pick a price field without a switch. The row is
// button - 1 and the column is level - 1: button 2 at level 3 is [1][2], upgrade2Level3. Button 4
// has no row, so it must never be looked up here.
constexpr int32_t Manager::*PriceTables[3][10] = {
    {&Manager::upgrade1Level1, &Manager::upgrade1Level2, &Manager::upgrade1Level3, &Manager::upgrade1Level4,
     &Manager::upgrade1Level5, &Manager::upgrade1Level6, &Manager::upgrade1Level7, &Manager::upgrade1Level8,
     &Manager::upgrade1Level9, &Manager::upgrade1Level10},
    {&Manager::upgrade2Level1, &Manager::upgrade2Level2, &Manager::upgrade2Level3, &Manager::upgrade2Level4,
     &Manager::upgrade2Level5, &Manager::upgrade2Level6, &Manager::upgrade2Level7, &Manager::upgrade2Level8,
     &Manager::upgrade2Level9, &Manager::upgrade2Level10},
    {&Manager::upgrade3Level1, &Manager::upgrade3Level2, &Manager::upgrade3Level3, &Manager::upgrade3Level4,
     &Manager::upgrade3Level5, &Manager::upgrade3Level6, &Manager::upgrade3Level7, &Manager::upgrade3Level8,
     &Manager::upgrade3Level9, &Manager::upgrade3Level10},
};

// Buttons are numbered from 1 throughout this class and the arrays from 0. Nothing checks the
// range here or in the two key helpers below, so callers must pass 1 to 4.
const char* ChildName(int button) {
    static constexpr const char* names[] = {"Upgrade1", "Upgrade2", "Upgrade3", "Upgrade4"};
    return names[button - 1];
}

const char* LevelKey(int button) { return SettingsKeys::ButtonLevel[static_cast<std::size_t>(button - 1)]; }
const char* PriceKey(int button) { return SettingsKeys::ButtonMoney[static_cast<std::size_t>(button - 1)]; }

// A part that FindParts did not find is an empty reference and is skipped, which lets DrawButton
// run on an incomplete button.
void SetColor(eng::Ref<eng::UiImage>& image, eng::Color color) {
    if (image) image->color = color;
}

}  // namespace

// The pointers lead to this object's own fields, so writing through the result changes the manager
// itself, and the result must not outlive it. Any number other than 1 to 3 yields button 4, the
// only one whose moneyBg is nullptr; test that pointer before following it.
UpgradeSystemBaseManager::ButtonParts UpgradeSystemBaseManager::Parts(int button) {
    switch (button) {
        case 1:
            return {&upgrade1Object, &upgarede1LevelText, &upgrade1MoneyText, &upgrade1Button, &upgrade1Image,
                    &upgrade1MoneyImage, &moneyBG1, &upgrade1BeginMoney, &upgrade1IncreasingMoneyAmountPerLevel};
        case 2:
            return {&upgrade2Object, &upgarede2LevelText, &upgrade2MoneyText, &upgrade2Button, &upgrade2Image,
                    &upgrade2MoneyImage, &moneyBG2, &upgrade2BeginMoney, &upgrade2IncreasingMoneyAmountPerLevel};
        case 3:
            return {&upgrade3Object, &upgarede3LevelText, &upgrade3MoneyText, &upgrade3Button, &upgrade3Image,
                    &upgrade3MoneyImage, &moneyBG3, &upgrade3BeginMoney, &upgrade3IncreasingMoneyAmountPerLevel};
        default:
            return {&upgrade4Object, &upgarede4LevelText, &upgrade4MoneyText, &upgrade4Button, &upgrade4Image,
                    &upgrade4MoneyImage, nullptr, &upgrade4BeginMoney, &upgrade4IncreasingMoneyAmountPerLevel};
    }
}

// The order matters: InitObjects finds the parts and puts valid levels and prices in the store,
// and the drawing and the steps then read them back from there.
void UpgradeSystemBaseManager::Start() {
    InitObjects();
    SetUpgradeSystem();
    SetActiveUpgradeButtons();
    // The steps hold their table entries before the first frame, so a press in that frame
    // prices the next level from the table too.
    UpgradesMoneySet();
}

// Everything is read from the store again each frame, so money earned elsewhere changes the
// buttons' looks without any notification.
void UpgradeSystemBaseManager::Update() {
    SetUpgradeSystem();
    UpgradesMoneySet();
}

// All parts are looked up first, because configuring also writes the levels and prices into the
// labels found here.
void UpgradeSystemBaseManager::InitObjects() {
    for (int n = 1; n <= ButtonCount; ++n) FindParts(n);
    ConfigureInitializedObjects();
}

void UpgradeSystemBaseManager::FindParts(int n) {
    ButtonParts p = Parts(n);
    eng::SceneObject* u = Owner().FindChild(ChildName(n));
    *p.object = u;
    // Without the child the remaining lookups are skipped. ConfigureInitializedObjects still
    // creates this button's level and price in the store; only the showing is left out.
    if (!u) {
        eng::Log::Line("UpgradeSystemBaseManager on '%s': no child \"%s\"; that button stays out of the shop",
                       Owner().Path().c_str(), ChildName(n));
        return;
    }
    // Gives nullptr both when the child is absent and when it lacks the component, so the report
    // below treats the two cases alike.
    auto image = [u](const char* child) -> eng::UiImage* {
        eng::SceneObject* o = u->FindChild(child);
        return o ? o->GetComponent<eng::UiImage>() : nullptr;
    };
    auto label = [u](const char* child) -> eng::Label* {
        eng::SceneObject* o = u->FindChild(child);
        return o ? o->GetComponent<eng::Label>() : nullptr;
    };
    *p.button = u->GetComponent<eng::Button>();
    *p.image = image("Image");
    *p.levelText = label("Level");
    *p.moneyImage = image("Money");
    *p.moneyText = label("MoneyAmount");
    if (p.moneyBg) *p.moneyBg = image("MoneyBg");

    // One line names every part that is missing; the button works with the parts it has.
    std::string missing;
    // Each fragment starts with a space and ends with a comma, so they join into a list as they
    // are and the pop_back below only has to drop the last comma.
    if (!*p.button) missing += " a Button on it,";
    if (!*p.image) missing += " an image on \"Image\",";
    if (!*p.levelText) missing += " a label on \"Level\",";
    if (!*p.moneyImage) missing += " an image on \"Money\",";
    if (!*p.moneyText) missing += " a label on \"MoneyAmount\",";
    if (p.moneyBg && !*p.moneyBg) missing += " an image on \"MoneyBg\",";
    if (!missing.empty()) {
        missing.pop_back();
        eng::Log::Line("UpgradeSystemBaseManager: button '%s' lacks%s", u->Path().c_str(), missing.c_str());
    }
}

// Levels go first: ConfigurePrice reads the stored level to decide whether an absent price
// deserves a log line, and needs it already repaired.
void UpgradeSystemBaseManager::ConfigureInitializedObjects() {
    for (int n = 1; n <= ButtonCount; ++n) ConfigureLevel(n);
    for (int n = 1; n <= ButtonCount; ++n) ConfigurePrice(n);
}

void UpgradeSystemBaseManager::ConfigureLevel(int n) {
    eng::SettingsStore& store = GetEngine().Store();
    const char* key = LevelKey(n);
    // INT_MIN is what a string or a non-finite number under the key reads as (a float is read as
    // its nearest whole number); a level is never negative.
    const int32_t level = store.GetInt(key, INT_MIN);
    // INT_MIN also comes back when the key is absent, so HasKey tells damage from a first start. A
    // stored -3 is logged and reset to 1; an absent key or a stored 0 becomes 1 silently in the
    // branch below.
    if (store.HasKey(key) && level < 0) {
        eng::Log::Line("UpgradeSystemBaseManager: stored %s is not a level; button %d starts again at level 1", key,
                       n);
        store.SetInt(key, 1);
    } else if (level <= 0) {
        store.SetInt(key, 1);
    }
    ShowLevel(n, store.GetInt(key));
}

void UpgradeSystemBaseManager::ConfigurePrice(int n) {
    eng::SettingsStore& store = GetEngine().Store();
    const char* key = PriceKey(n);
    const int32_t begin = *Parts(n).beginMoney;
    // NaN is what a string or a non-finite number under the key reads as (an int is read as its
    // value); a price is a finite amount, 0 or more.
    const float price = store.GetFloat(key, NAN);
    // The test is written as a negated "is valid", because NaN fails every comparison. An absent
    // key also reads as NaN, but HasKey sends it to the second branch, which replaces a stored 0
    // with the begin price as well.
    if (store.HasKey(key) && !(std::isfinite(price) && price >= 0.0f)) {
        eng::Log::Line("UpgradeSystemBaseManager: stored %s is not a price; button %d starts again from %d", key, n,
                       begin);
        store.SetFloat(key, static_cast<float>(begin));
    } else if (!(price > 0.0f)) {
        // A button bought before whose price went missing says so; a first start is silent.
        if (store.GetInt(LevelKey(n)) > 1)
            eng::Log::Line("UpgradeSystemBaseManager: %s is missing at level %d; button %d starts again from %d", key,
                           store.GetInt(LevelKey(n)), n, begin);
        store.SetFloat(key, static_cast<float>(begin));
    }
    // This text is more than display: BuyUpgrade parses it back as the price to check, so it has
    // to remain a plain whole number.
    if (eng::Label* text = Parts(n).moneyText->Get()) text->SetNumber(store.GetFloat(key));   // "F0"
}

void UpgradeSystemBaseManager::ShowLevel(int n, int32_t level) {
    if (eng::Label* text = Parts(n).levelText->Get()) text->SetTextFormat("LVL %d", level);
}

// No copy of the level or the price is kept in the object; the store is the single source for
// both.
int32_t UpgradeSystemBaseManager::StoredLevel(int n) const { return GetEngine().Store().GetInt(LevelKey(n)); }

float UpgradeSystemBaseManager::StoredPrice(int n) const { return GetEngine().Store().GetFloat(PriceKey(n)); }

// Money equal to the price is enough. The balance comes from the store, not from MoneyManager's
// field, which works because MoneyManager stores every change at once.
bool UpgradeSystemBaseManager::IsAffordable(int n) const {
    return GetEngine().Store().GetFloat(SettingsKeys::CurrentMoney) >= StoredPrice(n);
}

// Indexes without a check: button must be 1 to 3 and level 1 to 10. RefreshStep tests the level
// before calling.
int32_t UpgradeSystemBaseManager::PriceTableEntry(int n, int level) const {
    return this->*PriceTables[n - 1][level - 1];
}

void UpgradeSystemBaseManager::SetUpgradeSystem() {
    SetUpgrade1UpgradeSystem();
    SetUpgrade2UpgradeSystem();
    SetUpgrade3UpgradeSystem();
    SetUpgrade4UpgradeSystem();
}

void UpgradeSystemBaseManager::SetUpgrade1UpgradeSystem() { DrawButton(1); }
void UpgradeSystemBaseManager::SetUpgrade2UpgradeSystem() { DrawButton(2); }
void UpgradeSystemBaseManager::SetUpgrade3UpgradeSystem() { DrawButton(3); }
void UpgradeSystemBaseManager::SetUpgrade4UpgradeSystem() { DrawButton(4); }

void UpgradeSystemBaseManager::DrawButton(int n) {
    ButtonParts p = Parts(n);
    const bool affordable = IsAffordable(n);
    const bool fourth = n == 4;
    if (eng::Button* button = p.button->Get()) {
        // The set is copied, changed and assigned back, so the button's other state colours stay
        // as they were.
        eng::ColorSet colors = button->colors;
        colors.pressed = fourth && affordable ? Button4Pressed : White;
        button->colors = colors;
    }
    // This tints the image on the card itself. Only button 4 fades here; buttons 1 to 3 stay white
    // and show their state through the money icon and its background.
    if (eng::SceneObject* object = p.object->Get())
        if (auto* own = object->GetComponent<eng::UiImage>()) own->color = fourth && !affordable ? Faded : White;
    if (fourth) SetColor(*p.image, affordable ? Button4Icon : Button4IconFaded);
    SetColor(*p.moneyImage, affordable ? White : Faded);
    if (p.moneyBg) SetColor(*p.moneyBg, affordable ? Green : Grey);
}

// The amount is negated because MoneyManager only adds. It updates the balance, its label and the
// store in one call, so IsAffordable sees the new amount straight afterwards.
void UpgradeSystemBaseManager::SetMoney(float number) {
    MoneyManager* money = MoneyManager::Instance();
    eng::Require(money, "the scene has no MoneyManager");
    money->IncreaseCurrentMoneyAndWrite(-number);
}

void UpgradeSystemBaseManager::SetActiveUpgradeButtons() {
    const int32_t count = upgradeButtonCount;
    if (count < 1 || count > ButtonCount) return;
    for (int n = 1; n <= count; ++n)
        if (eng::SceneObject* object = Parts(n).object->Get()) object->SetActive(true);
}

// Button 4 is left out because it has no table; its step keeps the value set on the field.
void UpgradeSystemBaseManager::UpgradesMoneySet() {
    Upgrade1MoneySet();
    Upgrade2MoneySet();
    Upgrade3MoneySet();
}

void UpgradeSystemBaseManager::Upgrade1MoneySet() { RefreshStep(1); }
void UpgradeSystemBaseManager::Upgrade2MoneySet() { RefreshStep(2); }
void UpgradeSystemBaseManager::Upgrade3MoneySet() { RefreshStep(3); }

// Outside levels 1 to 10 the step keeps its last value. BuyUpgrade does not call this, so after a
// purchase the step changes only at the next refresh.
void UpgradeSystemBaseManager::RefreshStep(int n) {
    const int32_t level = StoredLevel(n);
    if (level >= 1 && level <= 10) *Parts(n).step = PriceTableEntry(n, level);
}

// Every check that can refuse comes before the first write, so a false result leaves level, price
// and money untouched. Keep new checks above the SetInt below.
bool UpgradeSystemBaseManager::BuyUpgrade(int n) {
    ButtonParts p = Parts(n);
    eng::SettingsStore& store = GetEngine().Store();

    // The price shown, as a whole number: a label that is not one buys nothing.
    eng::Label* moneyText = p.moneyText->Get();
    if (!moneyText) {
        eng::Log::Line("UpgradeSystemBaseManager on '%s': button %d has no price label; nothing bought",
                       Owner().Path().c_str(), n);
        return false;
    }
    const std::string& shown = moneyText->Text();
    long long shownPrice = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), shownPrice);
    // The whole text must be consumed: "120" passes, while "12a", an empty text or a number too
    // large for long long is refused.
    if (error != std::errc() || end != shown.data() + shown.size()) {
        eng::Log::Line("UpgradeSystemBaseManager on '%s': button %d's price \"%s\" is not a whole number; nothing bought",
                       Owner().Path().c_str(), n, shown.c_str());
        return false;
    }
    if (store.GetFloat(SettingsKeys::CurrentMoney) < static_cast<float>(shownPrice)) {
        Sounds::Refused();
        return false;
    }

    // A damaged store may hold the largest level: it stays there instead of overflowing.
    const int32_t stored = StoredLevel(n);
    const int32_t level = stored == INT32_MAX ? stored : stored + 1;
    // A price that would grow by 100 / 0 (or shrink and flip sign) is a scene set-up error: refuse
    // before anything changes rather than store an endless price.
    if (n != 4 && level >= 10 && percent <= 0) {
        eng::Log::Line("UpgradeSystemBaseManager on '%s': percent is %d, so level %d of button %d has no price; nothing "
                       "bought",
                       Owner().Path().c_str(), percent, level, n);
        return false;
    }
    // SetMoney requires the manager too, but it runs after the level is stored; checking here
    // stops the purchase before anything has changed.
    if (!MoneyManager::Instance())
        eng::FailSetup("the scene has no MoneyManager");

    store.SetInt(LevelKey(n), level);
    // Read before the key is overwritten below, since it is both the amount taken and the base of
    // the next price. It is the stored price, with any fraction the label rounds away.
    const float price = StoredPrice(n);
    SetMoney(price);
    float next = 0.0f;
    // level is already the new one. Going from 3 to 4 charges the stored price and sets the next
    // to the table entry for level 3. From new level 10 on the price is scaled: 200 with percent
    // 80 becomes 200 / 80 * 100 = 250. Button 4 just adds its step, so 50 with a step of 25
    // becomes 75.
    if (n == 4)
        next = price + static_cast<float>(upgrade4IncreasingMoneyAmountPerLevel);
    else if (level <= 9)
        next = static_cast<float>(*p.step);   // still the entry of the level before this purchase
    else
        next = price / static_cast<float>(percent) * 100.0f;
    // The store must hold the new price before SetUpgradeSystem runs, because the redraw compares
    // stored values.
    store.SetFloat(PriceKey(n), next);
    moneyText->SetNumber(next);
    ShowLevel(n, level);
    // All four buttons are redrawn, not just this one: the money spent may have put the others out
    // of reach.
    SetUpgradeSystem();
    Sounds::Purchase();
    // The card pops, so the purchase shows where the thumb is.
    if (eng::SceneObject* card = p.object->Get()) {
        // The card grows to 1.15 and, once that completes, returns to 1. The callback holds a
        // reference it resolves again, so a card that is gone by then is skipped; the tween system
        // itself is captured by reference and must still exist when the callback runs.
        eng::TweenSystem& tweens = GetEngine().Tweens();
        eng::Ref<eng::SceneObject> cardRef = card;
        tweens.Scale(*card, 1.15f, 0.08f).OnComplete([&tweens, cardRef] {
            if (eng::SceneObject* o = cardRef.Get()) tweens.Scale(*o, 1.0f, 0.14f);
        });
    }
    return true;
}

}  // namespace game
