// The two balances: first launch, loading, "F0" labels, storing every change, the create
// operations and the pulse of the run's label, the icon pool.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/UIManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// A level scene with a money manager wired to a bank label, a run label and an icon template.
class Money : public ::testing::Test {
protected:
    // Builds the scene anew from whatever the store holds, so a test that needs saved balances
    // must store them before calling this. Both labels start with "scene text", a marker that
    // shows whether the manager has written to them yet. Each call also renews the manager
    // pointer.
    void Load() {
        world.LoadScene([](eng::Engine& e, eng::Scene&) {
            eng::SceneObject& icon = e.CreateTemplate("NoteIcon");
            icon.AddComponent<eng::UiImage>();
            eng::Label& bank = e.CreateObject("Bank").AddComponent<eng::Label>();
            bank.SetText("scene text");
            eng::Label& run = e.CreateObject("Run").AddComponent<eng::Label>();
            run.SetText("scene text");
            auto& m = e.CreateObject("MoneyManager").AddComponent<MoneyManager>();
            m.moneyObject = icon;
            m.moneyText = bank;
            m.currentMoneyText = run;
        });
        manager = MoneyManager::Instance();
        // A fatal gtest assertion needs a function that returns void, so the manager is handed
        // over through the field.
        ASSERT_NE(manager, nullptr);
    }
    const std::string& BankText() const { return manager->moneyText->Text(); }
    const std::string& RunText() const { return manager->currentMoneyText->Text(); }
    float RunScale() const { return manager->currentMoneyText->Owner().LocalScale().x; }
    // A missing key gives nullopt, which is not equal to 0.0f. Comparing the result with zero
    // therefore checks that the key exists as well as its value.
    std::optional<float> Stored(const char* key) {
        if (!world.store().HasKey(key)) return std::nullopt;
        return world.store().GetFloat(key);
    }

    eng::test::TestWorld world;
    MoneyManager* manager = nullptr;
};

TEST_F(Money, FirstLaunchCreatesBothKeysAsZero) {
    Load();
    EXPECT_EQ(manager->money, 0.0f);
    EXPECT_EQ(manager->currentMoney, 0.0f);
    EXPECT_EQ(Stored(SettingsKeys::Money), 0.0f);
    EXPECT_EQ(Stored(SettingsKeys::CurrentMoney), 0.0f);
    EXPECT_EQ(BankText(), "scene text") << "the labels keep their scene text until the first change";
    EXPECT_EQ(RunText(), "scene text");
    EXPECT_EQ(manager->moneyObjectValue, 5.0f);
    EXPECT_EQ(manager->moneyFormat, "F0");
}

TEST_F(Money, LoadsBothBalancesAndShowsThemInF0) {
    world.store().SetFloat(SettingsKeys::Money, 1234.5f);
    world.store().SetFloat(SettingsKeys::CurrentMoney, -70.4f);
    Load();
    EXPECT_EQ(manager->money, 1234.5f);
    EXPECT_EQ(manager->currentMoney, -70.4f);
    // 1234.5 tells the rounding rule: halves go away from zero, while rounding to the even
    // neighbour would give 1234. Unlike on a first launch, the labels are filled during the load.
    EXPECT_EQ(BankText(), "1235");
    EXPECT_EQ(RunText(), "-70");
}

TEST_F(Money, LabelsShowWholeNumbersWithoutSeparators) {
    struct Case {
        float amount;
        const char* text;
    };
    // The rows pin the edges of the format: 2.5 and -2.5 round away from zero, -0.4 loses its
    // minus sign, and seven or more digits get no separators or exponent. 16777216 is 2 to the
    // 24th, up to which a float holds every whole number exactly.
    const Case cases[] = {
        {0.0f, "0"},       {0.4f, "0"},   {-0.4f, "0"},        {2.5f, "3"},       {-2.5f, "-3"},
        {-200.0f, "-200"}, {99.6f, "100"}, {1234567.0f, "1234567"}, {16777216.0f, "16777216"},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The manager takes changes, not totals, so the difference to the wanted amount is added.
        // The first row adds 0, and even that must replace the scene text with "0".
        manager->IncreaseMoneyAndWrite(c.amount - manager->money);
        manager->IncreaseCurrentMoneyAndWrite(c.amount - manager->currentMoney);
        EXPECT_EQ(BankText(), c.text);
        EXPECT_EQ(RunText(), c.text);
    }
}

TEST_F(Money, EveryChangeIsStoredAtOnce) {
    struct Case {
        const char* name;
        void (*change)(MoneyManager&);
        float bank;
        float run;
    };
    const Case cases[] = {
        {"bank income", [](MoneyManager& m) { m.IncreaseMoneyAndWrite(100.0f); }, 100.0f, 0.0f},
        {"purchase below zero", [](MoneyManager& m) { m.IncreaseMoneyAndWrite(-30.0f); }, -30.0f, 0.0f},
        {"tax", [](MoneyManager& m) { m.IncreaseCurrentMoneyAndWrite(-200.0f); }, 0.0f, -200.0f},
        {"cut note of 50",
         [](MoneyManager& m) {
             // Two notes of 50 make the 100 expected for the run.
             m.moneyObjectValue = 50.0f;
             m.CreateCurrentMoney(2, true, {});
         },
         0.0f, 100.0f},
        {"pick-up with the value left at 5", [](MoneyManager& m) { m.CreateMoney(1, true, {1, 2, 3}); }, 5.0f, 0.0f},
        {"platform joins", [](MoneyManager& m) { m.CreateMoney(1, false); }, 5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroing both keys and loading again gives each case a new manager. Otherwise balances
        // would add up from case to case, and the note value of 50 set by one case would reach the
        // next, which counts on 5.
        world.store().SetFloat(SettingsKeys::Money, 0.0f);
        world.store().SetFloat(SettingsKeys::CurrentMoney, 0.0f);
        Load();
        c.change(*manager);
        EXPECT_EQ(manager->money, c.bank);
        EXPECT_EQ(manager->currentMoney, c.run);
        // No frame runs between the change and this check, so a save put off to the next tick
        // would fail. The balance that was not changed is checked too.
        EXPECT_EQ(Stored(SettingsKeys::Money), c.bank);
        EXPECT_EQ(Stored(SettingsKeys::CurrentMoney), c.run);
    }
}

TEST_F(Money, ACountOfZeroOrLessChangesNothing) {
    world.store().SetFloat(SettingsKeys::CurrentMoney, 40.0f);
    Load();
    // Without a guard, -3 notes at the default value of 5 would take 15 from each balance.
    for (int count : {0, -3}) {
        manager->CreateCurrentMoney(count, true, {});
        manager->CreateMoney(count, true);
    }
    EXPECT_EQ(manager->currentMoney, 40.0f);
    EXPECT_EQ(manager->money, 0.0f);
    EXPECT_EQ(RunText(), "40");
    EXPECT_EQ(world.engine().Tweens().ActiveCount(), 0u) << "no pulse either";
}

TEST_F(Money, IncomePulsesTheRunsLabelAndLeavesTheBanksStill) {
    Load();
    world.Tick();
    manager->moneyObjectValue = 50.0f;
    manager->CreateCurrentMoney(2, true, {});   // two pulses in one frame show as one
    float peak = 1.0f;
    // The label grows and shrinks within these frames, so its highest scale is collected frame by
    // frame. Two pulses that multiplied would reach 1.44 instead of 1.2.
    for (int frame = 0; frame < 40; ++frame) {
        world.Tick();
        peak = std::max(peak, RunScale());
        EXPECT_EQ(manager->moneyText->Owner().LocalScale().x, 1.0f);
    }
    EXPECT_NEAR(peak, 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(RunScale(), 1.0f) << "back to its size after 0.25 s up and 0.25 s down";
    EXPECT_EQ(world.engine().Tweens().ActiveCount(), 0u);

    manager->CreateMoney(1, true);   // bank income pulses the run's label too
    // A quarter of a second is the top of the pulse; another 0.3 s passes its end at 0.5 s.
    world.RunFor(0.25f);
    EXPECT_NEAR(RunScale(), 1.2f, 0.02f);
    world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(RunScale(), 1.0f);
}

TEST_F(Money, FillsAPoolOfInactiveIconsUnderItself) {
    Load();
    // The size is fatal when wrong, so the loop below cannot pass on an empty list. 100 is the
    // pool's default, as Load sets no other.
    ASSERT_EQ(manager->moneyList.size(), 100u);
    for (const auto& icon : manager->moneyList) {
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->IsActiveSelf());
        EXPECT_EQ(icon->Parent(), &manager->Owner());
        EXPECT_NE(icon->GetComponent<eng::UiImage>(), nullptr);
    }
}

TEST_F(Money, SavesTheBankOnEverySuccess) {
    Load();
    // Writing the field directly skips the methods that save. The store still holds the 0 from the
    // first launch, so 321 can only get there through the success event.
    manager->money = 321.0f;   // the end-of-run transfer writes the field between saves
    UIManager::OnSuccess.Invoke();
    EXPECT_EQ(Stored(SettingsKeys::Money), 321.0f);
}

}  // namespace
}  // namespace game
