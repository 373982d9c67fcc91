// The economy's table and how a level scene takes its row.
#include "content/level/Economy.h"

#include <cmath>
#include <vector>

#include "engine/core/SetupError.h"
#include "game/idle/BuyPanel.h"
#include "game/idle/RoomManager.h"
#include "game/runner/MoneySpawner.h"

namespace content {

const ShopEconomy& ShopPrices() {
    // Level 1 earns about 4 per cut note of 1: the first upgrade comes after a few cuts, the
    // third when the run is well under way. Prices carry over, so later levels start dearer.
    static const ShopEconomy shop{
        .percent = 80,
        .notes = {10, {25, 50, 90, 150, 230, 340, 480, 650, 850, 1100}},
        .value = {15, {35, 70, 120, 190, 280, 400, 560, 760, 1000, 1300}},
        .autoCut = {40, {80, 140, 220, 320, 450, 620, 830, 1100, 1400, 1800}},
        .bonusBegin = 50,
        .bonusStep = 50,
    };
    return shop;
}

const ZoneEconomy& ZonePrices() {
    // Level 1's bank (500) opens the left area and buys a speed level with some left for the
    // room; the right area and the later levels' speed take a few levels more.
    static const ZoneEconomy zones{};
    return zones;
}

std::span<const LevelEconomy> LevelEconomies() {
    static const LevelEconomy levels[] = {
        {"level-1", 0, 1.0f, 1.5f, 2.0f, 3, {0, 0, 0}, 16},
        {"level-2", 1, 1.0f, 1.5f, 2.0f, 3, {0, 0, 0}, 16},
        {"level-3", 2, 1.0f, 1.5f, 2.0f, 3, {0, 0, 0}, 16},
        {"level-4", 3, 1.0f, 1.5f, 2.0f, 3, {0, 0, 0}, 16},
    };
    return levels;
}

namespace {

// A price a player reads at a glance: two significant digits.
int RoundPrice(double price) {
    if (price < 100.0) return static_cast<int>(std::lround(price));
    double unit = 1.0;
    while (price / unit >= 100.0) unit *= 10.0;
    return static_cast<int>(std::lround(price / unit) * unit);
}

void PriceRooms(eng::Engine& engine, const LevelEconomy& level) {
    eng::SceneObject* holder = engine.FindByName("RoomManagers");
    if (!holder) eng::FailSetup("ApplyEconomy: the scene has no \"RoomManagers\"");
    std::vector<game::RoomManager*> managers;
    holder->GetComponentsInChildren<game::RoomManager>(managers, true);
    for (game::RoomManager* manager : managers) {
        const game::RoomTable& table = manager->Table();
        const int room = table.room;
        if (room < 1 || room > 3 || level.roomPrice[static_cast<std::size_t>(room - 1)] <= 0) continue;
        std::vector<game::BuyPanel*> panels;
        double listed = 0.0;
        for (std::size_t row = 0; row < table.pieces.size(); ++row) {
            eng::SceneObject* panel = manager->Panel(row).Get();
            auto* buy = panel ? panel->GetComponent<game::BuyPanel>() : nullptr;
            if (!buy) eng::FailSetup("ApplyEconomy: room %d's piece %zu has no purchase panel", room, row);
            panels.push_back(buy);
            listed += buy->needMoney;
        }
        if (listed <= 0.0) continue;
        const double scale = level.roomPrice[static_cast<std::size_t>(room - 1)] / listed;
        for (game::BuyPanel* buy : panels) buy->needMoney = RoundPrice(buy->needMoney * scale);
    }
}

}  // namespace

void ApplyEconomy(eng::Engine& engine, const LevelEconomy& level) {
    auto* spawner = engine.FindFirstObjectOfType<game::MoneySpawner>();
    if (!spawner) eng::FailSetup("ApplyEconomy: the scene has no MoneySpawner");
    spawner->spawnTime = level.spawnTime;
    spawner->threeSpawnTime = level.threeSpawnTime;
    spawner->fourSpawnTime = level.fourSpawnTime;
    PriceRooms(engine, level);
}

}  // namespace content
