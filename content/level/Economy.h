// The game's economy in one place: for every level scene the waves' intervals, what its rooms
// cost and which look it wears, and the prices the shop and the flat's zones share. The targets
// are the run controller's own (500, 5000, 20000, 50000, 75000, then 50000 more a level); these
// values are chosen so that every level of the first thirty takes a person one to four minutes
// and always leaves something to buy (docs/pacing.md tells how).
#pragma once

#include <array>
#include <span>

#include "engine/frame/Engine.h"

namespace content {

// One shop card's prices: its begin price and its price table (level k costs steps[k - 2]).
struct CardPrices {
    int begin = 0;
    std::array<int, 10> steps{};
};

struct ShopEconomy {
    int percent = 80;        // from card level 10 on each price is 100 / percent times the last
    CardPrices notes;        // card 1: one more note a wave
    CardPrices value;        // card 2: one more denomination in the draw
    CardPrices autoCut;      // card 3: the automatic blade half a second quicker
    int bonusBegin = 50;     // card 4 (never shown in a level): begin price and step
    int bonusStep = 50;
};

// What the flat's three zones cost at first (speed grows by half with each level bought).
struct ZoneEconomy {
    float leftArea = 250.0f;
    float speed = 100.0f;
    float rightArea = 1500.0f;   // paid in part payments
};

struct LevelEconomy {
    const char* scene;            // the level scene's name
    int look;                     // which of the runner's looks it wears (content/level/LevelLooks)
    // Seconds between waves of one or two notes, of three and of four.
    float spawnTime;
    float threeSpawnTime;
    float fourSpawnTime;
    int upgradeButtonCount;       // shop cards shown
    // What the whole of room 1, 2 and 3 costs in this scene; each piece keeps its share of its
    // room's listed prices. 0: the prices as the room lists them.
    std::array<int, 3> roomPrice;
    int bankNotePool;             // copies of each denomination's note
};

const ShopEconomy& ShopPrices();
const ZoneEconomy& ZonePrices();
// Every level scene's row, in build order.
std::span<const LevelEconomy> LevelEconomies();

// Sets the scene just built to its row: the spawner's intervals, the shop's prices and the
// rooms' panels (their price labels read the price when they start).
void ApplyEconomy(eng::Engine& engine, const LevelEconomy& level);

}  // namespace content
