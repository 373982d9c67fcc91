// The keys a fresh store may be seeded with: each with its kind and the values the game itself
// ever writes under it, taken from the game's own tables where it has them.
#include "app/common/FreshStore.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"  // Required for: PrintableExcerpt
#include "engine/store/SettingsStore.h"
#include "game/frame/Denominations.h"
#include "game/frame/SettingsKeys.h"
#include "game/guidance/HazardHint.h"
#include "game/guidance/TutorialStage.h"
#include "game/idle/RoomTables.h"
#include "game/runner/MoneySpawner.h"

namespace app {
namespace {

namespace K = game::SettingsKeys;

constexpr std::array<const game::RoomTable*, 3> Rooms = {&game::Room1Table, &game::Room2Table, &game::Room3Table};

// A key and the values the game writes under it, both ends included.
struct KeyRule {
    bool isFloat = false;
    double low = 0.0;
    double high = 0.0;
};

constexpr double IntMax = INT32_MAX;
constexpr double FloatMax = 3.4028234663852886e38;   // the largest finite float
constexpr KeyRule Flag{false, 0, 1};                   // 0 off or not bought, 1 on or bought

std::optional<KeyRule> RuleOf(std::string_view key) {
    // Money in the bank and in the run, and the shop's prices: finite, never below 0.
    for (const char* k : {K::Money, K::CurrentMoney})
        if (key == k) return KeyRule{true, 0, FloatMax};
    for (const char* k : K::ButtonMoney)
        if (key == k) return KeyRule{true, 0, FloatMax};
    // A shop button starts at level 1 and only goes up.
    for (const char* k : K::ButtonLevel)
        if (key == k) return KeyRule{false, 1, IntMax};
    // The automatic blade's interval starts at its default and each purchase takes half a
    // second off it.
    if (key == K::BladeUpgrade) return KeyRule{true, 0, K::BladeUpgradeDefault};
    if (key == K::Level) return KeyRule{false, 1, IntMax};
    // The stored target only ever rises from its default.
    if (key == K::TargetMoney) return KeyRule{false, K::TargetMoneyDefault, IntMax};
    // The room being furnished, or 0 right after the last room's completion.
    if (key == K::IdleArea) return KeyRule{false, 0, static_cast<double>(Rooms.size())};
    if (key == K::TutorialShowed) return KeyRule{false, game::TutorialStage::NotBegun, game::TutorialStage::Done};
    if (key == K::IdleTutorial || key == K::SoundOn) return Flag;
    // One bit for each hazard whose hint was shown.
    if (key == K::HazardHintsSeen)
        return KeyRule{false, 0, static_cast<double>(static_cast<int>(game::HazardKind::Tax) | static_cast<int>(game::HazardKind::Bomb))};
    // The highest denomination in the draw, a row of the table.
    if (key == K::MoneyUpgrade) return KeyRule{false, 0, game::DenominationCount - 1};
    if (key == K::UpgradeMoneyCount) return KeyRule{false, 1, game::MoneySpawner::MaxNotesPerWave};
    for (const game::RoomTable* t : Rooms)
        for (const game::RoomPiece& p : t->pieces)
            if (key == p.key) return Flag;
    return std::nullopt;
}

std::string Shown(std::string_view text) { return eng::PrintableExcerpt(text, 60); }

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

std::string RangeText(const KeyRule& rule) {
    if (rule.high == IntMax || rule.high == FloatMax) return Number(rule.low) + " or more";
    return "from " + Number(rule.low) + " to " + Number(rule.high);
}

}  // namespace

bool ParseFreshStoreEntry(std::string_view text, FreshStoreEntry& entry, std::string& error) {
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = "--fresh-store needs KEY=VALUE, got '" + Shown(text) + "'";
        return false;
    }
    const std::string_view key = text.substr(0, eq), value = text.substr(eq + 1);
    const std::optional<KeyRule> rule = RuleOf(key);
    if (!rule) {
        error = "--fresh-store: '" + Shown(key) +
                "' is not a key the game keeps (for example Money, IdleArea, IsBoughtCouchUI)";
        return false;
    }
    entry.key = std::string(key);
    entry.isFloat = rule->isFloat;
    double number = 0.0;
    if (entry.isFloat) {
        // strtof needs a terminated string; the value is copied once.
        const std::string copy(value);
        char* stop = nullptr;
        entry.floatValue = std::strtof(copy.c_str(), &stop);
        if (copy.empty() || *stop != '\0' || !std::isfinite(entry.floatValue)) {
            error = "--fresh-store: " + entry.key + " needs a number, got '" + Shown(value) + "'";
            return false;
        }
        number = entry.floatValue;
    } else {
        auto [stop, ec] = std::from_chars(value.data(), value.data() + value.size(), entry.intValue);
        if (value.empty() || ec != std::errc() || stop != value.data() + value.size()) {
            error = "--fresh-store: " + entry.key + " needs a whole number, got '" + Shown(value) + "'";
            return false;
        }
        number = entry.intValue;
    }
    if (number < rule->low || number > rule->high) {
        error = "--fresh-store: " + entry.key + " is " + RangeText(*rule) + " in the game, got '" + Shown(value) + "'";
        return false;
    }
    return true;
}

// The kind settled in parsing picks the setter. A key given twice is written twice, the later
// entry last.
void ApplyFreshStore(const std::vector<FreshStoreEntry>& entries, eng::SettingsStore& store) {
    for (const FreshStoreEntry& e : entries) {
        if (e.isFloat) store.SetFloat(e.key, e.floatValue);
        else store.SetInt(e.key, e.intValue);
    }
}

}  // namespace app
