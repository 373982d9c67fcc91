// The pay zones: part payments in instalments kept across launches, the area bought at once
// and closed for good, the speed upgrade's levels and prices, and a short bank's message.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Haptics.h"
#include "engine/physics/Collider.h"
#include "game/guidance/SoundType.h"
#include "tests/game/idle/IdleScene.h"

namespace game::test {
namespace {

using eng::HapticKind;

// Each test puts one zone into a small world, sets the bank, starts the character and runs time
// forward, then reads back the bank, the zone's canvas and the saved values. A zone built here
// sits at the origin, where the character stands, so buying needs no walking; the one zone placed
// elsewhere is bought by a direct call. The store lives on through Reload, which therefore plays
// the part of a relaunch. Saved keys are a prefix plus the zone's name, such as "IsBought" with
// "Zone", so a renamed zone needs its keys renamed in the checks too.
IdleSetup OneZone(ZoneKind kind, float price) { return {.zones = {{kind, "Zone", Vec3(0.0f), price}}}; }

// Standing still in it, a part-payment zone takes one twentieth of its whole-number cost per
// instalment, strictly more than 0.1 s apart, until it is full.
TEST(BuyNewThing, PaysInTwentyInstalmentsOfATwentiethOfTheCost) {
    struct Case {
        float cost;
        float instalment;
    };
    // The third case does not divide evenly: a twentieth of 1010 is 50.5, taken as 50. Twenty
    // instalments pay 1000, and a 21st brings the last 10.
    for (const Case c : {Case{20.0f, 1.0f}, Case{1000.0f, 50.0f}, Case{1010.0f, 50.0f}}) {
        IdleWorld w(OneZone(ZoneKind::Part, c.cost));
        w.SetBank(5000.0f);
        w.Start();
        const float bankBefore = w.Bank();
        float last = bankBefore;
        double lastAt = -1.0;
        int instalments = 0;
        // The tick limit only stops the loop if the zone never fills; the canvas is then still
        // shown and the checks after the loop fail.
        for (int i = 0; i < 60 * 4 && w.Shown("Zone", "Canvas"); ++i) {
            w.world.Tick();
            if (w.Bank() != last) {
                const float paid = last - w.Bank();
                // The payment that fills the zone hides the canvas in the same tick and may be
                // smaller than the rest, as the last 10 of 1010 is, so its amount is left to the
                // total below.
                if (w.Shown("Zone", "Canvas")) {
                    EXPECT_FLOAT_EQ(paid, c.instalment) << "cost " << c.cost;
                }
                const double now = w.world.engine().Time().time;
                // The starting value of -1 means nothing has been paid yet, so the first payment
                // has no gap to measure.
                if (lastAt >= 0.0) {
                    EXPECT_GT(now - lastAt, 0.1 - 1e-6) << "cost " << c.cost;
                }
                lastAt = now;
                last = w.Bank();
                ++instalments;
            }
        }
        EXPECT_FALSE(w.Shown("Zone", "Canvas")) << "cost " << c.cost;
        EXPECT_TRUE(w.Shown("Zone", "NewArea"));
        EXPECT_FLOAT_EQ(bankBefore - w.Bank(), c.cost);
        EXPECT_EQ(instalments, c.cost == 1010.0f ? 21 : 20);
        // For this kind of zone the key holds the amount paid so far as a float, not a yes or no.
        EXPECT_FLOAT_EQ(w.world.store().GetFloat("IsBoughtZone"), c.cost);
        EXPECT_FLOAT_EQ(w.ZoneComponent<BuyNewThing>("Zone").openPart, c.cost);
    }
}

// The payment tick sounds once per instalment paid: a full zone, filled now or on an earlier
// launch, takes nothing from a character standing on it and makes no sound.
TEST(BuyNewThing, TicksOnlyWhenMoneyIsPaid) {
    for (const bool paidEarlier : {false, true}) {
        IdleWorld w(OneZone(ZoneKind::Part, 200.0f));
        if (paidEarlier) {
            w.world.store().SetFloat("IsBoughtZone", 200.0f);
            // The zone takes up the saved amount when the scene loads, so a value written to the
            // store needs a reload to count.
            w.Reload();
        }
        eng::AudioSystem& audio = eng::AudioSystem::Install(w.world.engine());
        const auto ticks = [&] { return audio.Count(static_cast<int>(SoundType::ZoneTick)); };
        w.SetBank(5000.0f);
        w.Start();
        // The instalment is 200 / 20 = 10, and twenty of them a little over 0.1 s apart need just
        // over 2 s, so 3 s is enough to fill the zone.
        w.world.RunFor(3.0f);
        EXPECT_FALSE(w.Shown("Zone", "Canvas"));
        EXPECT_FLOAT_EQ(w.Bank(), paidEarlier ? 5000.0f : 4800.0f);
        EXPECT_EQ(ticks(), paidEarlier ? 0 : 20) << "one tick per instalment";
        const int before = ticks();
        w.world.RunFor(2.0f);   // still standing on the paid-up zone
        EXPECT_EQ(ticks(), before) << (paidEarlier ? "paid on an earlier launch" : "paid just now");
        EXPECT_FLOAT_EQ(w.Bank(), paidEarlier ? 5000.0f : 4800.0f);
        eng::AudioSystem::Uninstall(w.world.engine());
    }
}

TEST(BuyNewThing, WhileSteeringItTakesNothing) {
    IdleWorld w(OneZone(ZoneKind::Part, 1000.0f));
    w.SetBank(5000.0f);
    w.Start();
    // The character must be moving yet still inside; had it walked out, an untouched bank would
    // prove nothing about steering.
    w.Steer({0.05f, 0.2f});   // slow enough to stay inside for a second
    w.world.RunFor(1.0f);
    EXPECT_FLOAT_EQ(w.Bank(), 5000.0f);
}

TEST(BuyNewThing, ASmallBankIsDrainedThenTheZoneSaysNotEnoughUntilLeft) {
    IdleWorld w(OneZone(ZoneKind::Part, 1000.0f));
    w.SetBank(30.0f);
    w.Start();
    // One instalment would be 1000 / 20 = 50, but the bank has 30, so all 30 go in and 1000 - 30 =
    // 970 is left to pay.
    w.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(w.Bank(), 0.0f) << "a balance below one instalment goes in whole";
    EXPECT_FLOAT_EQ(w.ZoneComponent<BuyNewThing>("Zone").openPart, 30.0f);
    EXPECT_EQ(w.Price("Zone"), "970$");
    EXPECT_TRUE(w.Shown("Zone", "Canvas/NotEnough"));
    EXPECT_FLOAT_EQ(w.world.store().GetFloat("IsBoughtZone"), 30.0f);

    w.PlaceAt(Vec3(5.0f, 0.0f, 0.0f));
    w.world.Tick(3);
    EXPECT_FALSE(w.Shown("Zone", "Canvas/NotEnough"));
}

TEST(BuyNewThing, AHalfPaidZoneShowsTheSameProgressAfterARelaunch) {
    IdleWorld w(OneZone(ZoneKind::Part, 200.0f));
    w.SetBank(100.0f);
    w.Start();
    // Ten instalments of 10 empty the bank at half the cost, which leaves the zone part paid with
    // nothing more to take.
    w.world.RunFor(2.5f);
    ASSERT_FLOAT_EQ(w.Bank(), 0.0f);
    ASSERT_FLOAT_EQ(w.ZoneComponent<BuyNewThing>("Zone").openPart, 100.0f);

    w.Reload();
    w.world.Tick();
    EXPECT_FLOAT_EQ(w.ZoneComponent<BuyNewThing>("Zone").openPart, 100.0f);
    EXPECT_FLOAT_EQ(w.Fill("Zone"), 0.5f);
    // The label shows what is still owed, 200 - 100, while the bar shows the share already paid.
    EXPECT_EQ(w.Price("Zone"), "100$");
    EXPECT_TRUE(w.Shown("Zone", "Canvas"));
    EXPECT_FALSE(w.Shown("Zone", "NewArea"));

    // Paid in full earlier: it opens at once on the next launch.
    w.world.store().SetFloat("IsBoughtZone", 200.0f);
    w.Reload();
    EXPECT_FALSE(w.Shown("Zone", "Canvas"));
    EXPECT_TRUE(w.Shown("Zone", "NewArea"));
}

TEST(BuyNewArea, ABankOfExactlyThePriceBuysItAndItStaysBought) {
    IdleWorld w(OneZone(ZoneKind::Area, 250.0f));
    EXPECT_EQ(w.Price("Zone"), "250$");
    w.SetBank(250.0f);
    w.Start();
    w.world.Tick(3);
    // The whole price leaves the bank at the stop, before the bar has filled; the area opens only
    // when the bar is full.
    EXPECT_FLOAT_EQ(w.Bank(), 0.0f);
    EXPECT_EQ(w.Haptics(HapticKind::Success), 1);
    EXPECT_TRUE(w.Shown("Zone", "Canvas")) << "the bar fills first";
    w.world.RunFor(0.5f);
    const float half = w.Fill("Zone");
    EXPECT_GT(half, 0.35f);
    EXPECT_LT(half, 0.65f) << "about one second to fill";
    w.world.RunFor(0.7f);
    EXPECT_FALSE(w.Shown("Zone", "Canvas"));
    EXPECT_TRUE(w.Shown("Zone", "NewArea"));
    // Here the key is an integer flag, whereas the part-payment zone keeps a float amount under
    // the same name.
    EXPECT_EQ(w.world.store().GetInt("IsBoughtZone"), 1);
    EXPECT_FALSE(w.Zone("Zone").GetComponent<eng::BoxCollider>()->IsEnabled());

    // The new balance is well above the price of 250, so an unchanged bank shows that the zone is
    // closed and not merely that money is short.
    w.SetBank(1000.0f);
    w.Reload();
    w.Start();
    w.world.RunFor(2.0f);
    EXPECT_FLOAT_EQ(w.Bank(), 1000.0f) << "a bought zone no longer reacts";
    EXPECT_FALSE(w.Shown("Zone", "Canvas"));
    EXPECT_TRUE(w.Shown("Zone", "NewArea"));
    EXPECT_FALSE(w.Zone("Zone").GetComponent<eng::BoxCollider>()->IsEnabled());
}

// Short of money: the failure haptic and "NotEnough" for 1 s; standing on does not ask again,
// a new stop after the second does.
TEST(PayZones, AShortBankIsRefusedForASecondAndAskedAgainOnlyAtTheNextStop) {
    for (ZoneKind kind : {ZoneKind::Area, ZoneKind::Upgrade}) {
        IdleWorld w(OneZone(kind, 300.0f));
        w.SetBank(200.0f);
        w.Start();
        w.world.Tick(3);
        EXPECT_EQ(w.Haptics(HapticKind::Failure), 1);
        EXPECT_TRUE(w.Shown("Zone", "Canvas/NotEnough"));
        w.world.RunFor(1.1f);
        EXPECT_FALSE(w.Shown("Zone", "Canvas/NotEnough")) << "for 1 s";
        w.world.RunFor(1.0f);
        EXPECT_EQ(w.Haptics(HapticKind::Failure), 1) << "standing on asks nothing more";
        EXPECT_FLOAT_EQ(w.Bank(), 200.0f);

        // A nudge of two ticks and a release make a new stop without leaving the zone, which is
        // what lets it ask again.
        w.Steer({0.2f, 0.0f});
        w.world.Tick(2);
        w.Release();
        w.world.Tick(3);
        EXPECT_EQ(w.Haptics(HapticKind::Failure), 2);
        EXPECT_FLOAT_EQ(w.Bank(), 200.0f);
    }
}

TEST(UpgradeArea, BoughtThreeTimesItIsAtLevelFourAndTheSpeedStaysAfterARelaunch) {
    IdleWorld w(OneZone(ZoneKind::Upgrade, 100.0f));
    EXPECT_EQ(w.Price("Zone"), "100$");
    w.SetBank(10000.0f);
    w.Start();
    // Each price is the one before times 1.5 with the fraction dropped: 100, 150, 225, then 337
    // from 337.5.
    const char* prices[] = {"150$", "225$", "337$"};
    for (int i = 0; i < 3; ++i) {
        // Long enough for one purchase and its bar of about a second; standing on afterwards buys
        // nothing more, so each pass of the loop is one level.
        w.world.RunFor(1.3f);
        EXPECT_EQ(w.Price("Zone"), prices[i]);
        EXPECT_FLOAT_EQ(w.Fill("Zone"), 0.0f) << "the bar empties for the next level";
        EXPECT_FLOAT_EQ(w.control->movSpeed, 5.0f + static_cast<float>(i + 1));
        w.Steer({0.2f, 0.0f});
        w.world.Tick(2);
        w.Release();
        w.world.Tick();
    }
    // Taken off the zone after the last stop, so that no fourth level is bought at 337.
    w.PlaceAt(Vec3(5.0f, 0.0f, 0.0f));
    w.world.RunFor(1.5f);
    EXPECT_FLOAT_EQ(w.Bank(), 10000.0f - 100.0f - 150.0f - 225.0f);
    // The level counts from 1, so three purchases give 4 and the speed gains level minus 1.
    EXPECT_EQ(w.ZoneComponent<UpgradeArea>("Zone").level, 4);
    EXPECT_EQ(w.world.store().GetInt("LevelZone"), 4);
    EXPECT_FLOAT_EQ(w.world.store().GetFloat("NeedMoneyCountZone"), 337.0f);
    EXPECT_EQ(w.Haptics(HapticKind::Success), 3);

    w.Reload();
    EXPECT_FLOAT_EQ(w.control->movSpeed, 8.0f) << "the scene's 5 plus 3 levels";
    EXPECT_EQ(w.Price("Zone"), "337$");
    EXPECT_EQ(w.ZoneComponent<UpgradeArea>("Zone").level, 4);
}

TEST(UpgradeArea, WithoutTheSpeedTagItRaisesItsPriceButNotTheSpeed) {
    // The zone stands 10 units away, so the direct call below is its only purchase. The last field
    // replaces the tag that ties an upgrade to the speed.
    IdleWorld w({.zones = {{ZoneKind::Upgrade, "Zone", Vec3(0.0f, 0.0f, 10.0f), 100.0f, "Shop"}}});
    w.SetBank(1000.0f);
    w.Start();
    w.ZoneComponent<UpgradeArea>("Zone").SetMoneyToUpgradeArea();
    w.world.RunFor(1.5f);
    EXPECT_FLOAT_EQ(w.Bank(), 900.0f);
    EXPECT_EQ(w.Price("Zone"), "150$");
    EXPECT_FLOAT_EQ(w.control->movSpeed, 5.0f);
    // With the speed tag, level 5 would add 4 on loading and give 9; here the scene's 5 has to
    // stay.
    w.world.store().SetInt("LevelZone", 5);
    w.Reload();
    EXPECT_FLOAT_EQ(w.control->movSpeed, 5.0f);
}

TEST(UpgradeArea, ThePriceGrowsByHalfTruncated) {
    IdleWorld w(OneZone(ZoneKind::Upgrade, 100.0f));
    w.SetBank(100000.0f);
    w.Start();
    // The truncated price is the one carried forward: 337 x 1.5 = 505.5 gives 505, while keeping
    // the lost half would give 337.5 x 1.5 = 506.25 and so 506.
    for (float expected : {150.0f, 225.0f, 337.0f, 505.0f, 757.0f}) {
        w.world.RunFor(1.3f);
        EXPECT_FLOAT_EQ(w.ZoneComponent<UpgradeArea>("Zone").needMoneyCount, expected);
        w.Steer({0.2f, 0.0f});
        w.world.Tick(2);
        w.Release();
        w.world.Tick();
    }
}

}  // namespace
}  // namespace game::test
