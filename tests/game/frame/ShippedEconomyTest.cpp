// Each shipped level scene takes its row of the economy: its waves' intervals, its note pools,
// its shop cards and what its rooms cost; and the table keeps the curve's shape, waves that
// never slow down as the target grows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/level/Economy.h"
#include "content/scenes/SceneList.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/UpgradeSystemBaseManager.h"
#include "game/idle/BuyPanel.h"
#include "game/idle/RoomManager.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/ObjectPooler.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class ShippedEconomy : public ::testing::Test {
protected:
    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
};

TEST_F(ShippedEconomy, EveryLevelSceneTakesItsRow) {
    const auto levels = content::LevelEconomies();
    ASSERT_EQ(static_cast<int>(levels.size()), content::LevelSceneCount());
    world.EnablePhysics();
    content::RegisterScenes(world.engine());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const content::LevelEconomy& row = levels[i];
        SCOPED_TRACE(row.scene);
        ASSERT_EQ(content::ShippedScenes()[i + 1].name, row.scene);
        world.engine().LoadSceneNow(static_cast<int>(i + 1));
        world.Tick(1);
        auto* spawner = world.engine().FindFirstObjectOfType<MoneySpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_EQ(spawner->spawnTime, row.spawnTime);
        EXPECT_EQ(spawner->threeSpawnTime, row.threeSpawnTime);
        EXPECT_EQ(spawner->fourSpawnTime, row.fourSpawnTime);
        auto* pooler = world.engine().FindFirstObjectOfType<ObjectPooler>();
        ASSERT_NE(pooler, nullptr);
        EXPECT_EQ(pooler->pools.front().size, row.bankNotePool);
        auto* shop = world.engine().FindFirstObjectOfType<UpgradeSystemBaseManager>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->upgradeButtonCount, row.upgradeButtonCount);
        EXPECT_EQ(shop->upgrade3BeginMoney, content::ShopPrices().autoCut.begin);
        // Each room costs its row's price in all, give or take the rounding of its pieces.
        std::vector<RoomManager*> managers;
        world.engine().FindByName("RoomManagers")->GetComponentsInChildren<RoomManager>(managers, true);
        ASSERT_EQ(managers.size(), 3u);
        for (RoomManager* manager : managers) {
            const int room = manager->Table().room;
            const int wanted = row.roomPrice[static_cast<std::size_t>(room - 1)];
            if (wanted == 0) continue;
            double total = 0.0;
            for (std::size_t r = 0; r < manager->Table().pieces.size(); ++r)
                total += manager->Panel(r)->GetComponent<BuyPanel>()->needMoney;
            EXPECT_NEAR(total, wanted, wanted * 0.03) << "room " << room;
        }
    }
}

// Past the first levels the target grows by 50 000 a level: the four-note waves never come
// slower at a later level, nor the rooms cost less.
TEST_F(ShippedEconomy, TheWavesQuickenAndTheRoomsGrowWithTheTarget) {
    const auto levels = content::LevelEconomies();
    for (std::size_t i = 5; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].scene);
        EXPECT_LE(levels[i].fourSpawnTime, levels[i - 1].fourSpawnTime);
        EXPECT_GE(levels[i].roomPrice[0], levels[i - 1].roomPrice[0]);
    }
}

}  // namespace
}  // namespace game
