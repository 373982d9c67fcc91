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
    // Level 1 earns about 4 per cut note of 1: the first upgrades come after a few cuts, and
    // NOTES and VALUE are done within the first five levels. The automatic blade is dear: a
    // pooled note it has cut keeps its hand, so a cheap blade would soon cut everything itself;
    // at these prices a person buys about a step a level. Prices carry over between levels.
    static const ShopEconomy shop{
        .percent = 80,
        .notes = {10, {25, 50, 90, 150, 230, 340, 480, 650, 850, 1100}},
        .value = {15, {35, 70, 120, 190, 280, 400, 560, 760, 1000, 1300}},
        .autoCut = {40, {300, 1500, 5000, 12000, 25000, 40000, 60000, 80000, 100000, 120000}},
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

// Levels 1 to 3 keep the rooms' own prices (room 1 is their room) and have slow waves, since
// their targets are small; the waves of one, three and four notes keep the ratios 1 : 1.2 : 1.35
// there, so every NOTES step brings more notes a second. From level 6 every wave has four notes
// and its interval is read off a person's income at full upgrades (docs/pacing.md) for a runner
// of 100 s at level 6 growing to 140 s at level 30; each room costs 1.6 targets, so it takes
// about two levels; the pools hold the notes in flight (a note lives 6 s). The looks go round.
std::span<const LevelEconomy> LevelEconomies() {
    static const LevelEconomy levels[] = {
        // scene, look, spawnTime, threeSpawnTime, fourSpawnTime, cards, rooms 1-3, note pool
        {"level-1", 0, 1.0f, 1.2f, 1.35f, 3, {0, 0, 0}, 16},   // target 500
        {"level-2", 1, 4.4f, 5.3f, 6.0f, 3, {0, 0, 0}, 16},   // target 5000
        {"level-3", 2, 3.4f, 4.1f, 4.6f, 3, {0, 0, 0}, 16},   // target 20000
        {"level-4", 3, 1.0f, 1.5f, 2.0f, 3, {80000, 80000, 80000}, 16},   // target 50000
        {"level-5", 4, 1.0f, 1.5f, 2.0f, 3, {120000, 120000, 120000}, 16},   // target 75000
        {"level-6", 5, 0.908f, 0.794f, 0.908f, 3, {240000, 240000, 240000}, 16},   // target 150000
        {"level-7", 6, 0.714f, 0.625f, 0.714f, 3, {320000, 320000, 320000}, 16},   // target 200000
        {"level-8", 0, 0.595f, 0.521f, 0.595f, 3, {400000, 400000, 400000}, 16},   // target 250000
        {"level-9", 1, 0.514f, 0.45f, 0.514f, 3, {480000, 480000, 480000}, 16},   // target 300000
        {"level-10", 2, 0.436f, 0.382f, 0.436f, 3, {560000, 560000, 560000}, 16},   // target 350000
        {"level-11", 3, 0.375f, 0.328f, 0.375f, 3, {640000, 640000, 640000}, 16},   // target 400000
        {"level-12", 4, 0.329f, 0.288f, 0.329f, 3, {720000, 720000, 720000}, 16},   // target 450000
        {"level-13", 5, 0.294f, 0.257f, 0.294f, 3, {800000, 800000, 800000}, 16},   // target 500000
        {"level-14", 6, 0.265f, 0.232f, 0.265f, 3, {880000, 880000, 880000}, 16},   // target 550000
        {"level-15", 0, 0.242f, 0.212f, 0.242f, 3, {960000, 960000, 960000}, 16},   // target 600000
        {"level-16", 1, 0.224f, 0.196f, 0.224f, 3, {1040000, 1040000, 1040000}, 16},   // target 650000
        {"level-17", 2, 0.209f, 0.183f, 0.209f, 3, {1120000, 1120000, 1120000}, 17},   // target 700000
        {"level-18", 3, 0.195f, 0.171f, 0.195f, 3, {1200000, 1200000, 1200000}, 18},   // target 750000
        {"level-19", 4, 0.184f, 0.161f, 0.184f, 3, {1280000, 1280000, 1280000}, 19},   // target 800000
        {"level-20", 5, 0.174f, 0.152f, 0.174f, 3, {1360000, 1360000, 1360000}, 20},   // target 850000
        {"level-21", 6, 0.165f, 0.144f, 0.165f, 3, {1440000, 1440000, 1440000}, 22},   // target 900000
        {"level-22", 0, 0.157f, 0.137f, 0.157f, 3, {1520000, 1520000, 1520000}, 23},   // target 950000
        {"level-23", 1, 0.15f, 0.131f, 0.15f, 3, {1600000, 1600000, 1600000}, 24},   // target 1000000
        {"level-24", 2, 0.141f, 0.123f, 0.141f, 3, {1680000, 1680000, 1680000}, 25},   // target 1050000
        {"level-25", 3, 0.133f, 0.116f, 0.133f, 3, {1760000, 1760000, 1760000}, 27},   // target 1100000
        {"level-26", 4, 0.126f, 0.11f, 0.126f, 3, {1840000, 1840000, 1840000}, 28},   // target 1150000
        {"level-27", 5, 0.12f, 0.105f, 0.12f, 3, {1920000, 1920000, 1920000}, 29},   // target 1200000
        {"level-28", 6, 0.114f, 0.1f, 0.114f, 3, {2000000, 2000000, 2000000}, 31},   // target 1250000
        {"level-29", 0, 0.109f, 0.095f, 0.109f, 3, {2080000, 2080000, 2080000}, 32},   // target 1300000
        {"level-30", 1, 0.105f, 0.092f, 0.105f, 3, {2160000, 2160000, 2160000}, 34},   // target 1350000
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
