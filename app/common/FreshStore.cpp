// The keys a fresh store may be seeded with, by kind, and their parsing.
#include "app/common/FreshStore.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/store/SettingsStore.h"
#include "game/frame/SettingsKeys.h"
#include "game/idle/RoomTables.h"

namespace app {
namespace {

namespace K = game::SettingsKeys;

// 0: not a key the game keeps; 1: int; 2: float.
int KindOf(std::string_view key) {
    for (const char* k : {K::Money, K::CurrentMoney, K::BladeUpgrade})
        if (key == k) return 2;
    for (const char* k : K::ButtonMoney)
        if (key == k) return 2;
    for (const char* k : {K::Level, K::TargetMoney, K::IdleArea, K::TutorialShowed, K::IdleTutorial, K::MoneyUpgrade,
                          K::UpgradeMoneyCount, K::SoundOn, K::HazardHintsSeen})
        if (key == k) return 1;
    for (const char* k : K::ButtonLevel)
        if (key == k) return 1;
    for (const game::RoomTable* t : {&game::Room1Table, &game::Room2Table, &game::Room3Table})
        for (const game::RoomPiece& p : t->pieces)
            if (key == p.key) return 1;
    return 0;
}

}  // namespace

bool ParseFreshStoreEntry(std::string_view text, FreshStoreEntry& entry, std::string& error) {
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = "--fresh-store needs KEY=VALUE, got '" + std::string(text) + "'";
        return false;
    }
    const std::string_view key = text.substr(0, eq), value = text.substr(eq + 1);
    const int kind = KindOf(key);
    if (kind == 0) {
        error = "--fresh-store: '" + std::string(key) + "' is not a key the game keeps (for example Money, IdleArea, IsBoughtCouchUI)";
        return false;
    }
    entry.key = std::string(key);
    entry.isFloat = kind == 2;
    const char* begin = value.data();
    const char* end = value.data() + value.size();
    if (entry.isFloat) {
        // strtof needs a terminated string; the value is copied once.
        const std::string copy(value);
        char* stop = nullptr;
        entry.floatValue = std::strtof(copy.c_str(), &stop);
        if (copy.empty() || *stop != '\0' || !std::isfinite(entry.floatValue)) {
            error = "--fresh-store: " + entry.key + " needs a number, got '" + copy + "'";
            return false;
        }
    } else {
        auto [stop, ec] = std::from_chars(begin, end, entry.intValue);
        if (value.empty() || ec != std::errc() || stop != end) {
            error = "--fresh-store: " + entry.key + " needs a whole number, got '" + std::string(value) + "'";
            return false;
        }
    }
    return true;
}

void ApplyFreshStore(const std::vector<FreshStoreEntry>& entries, eng::SettingsStore& store) {
    for (const FreshStoreEntry& e : entries) {
        if (e.isFloat) store.SetFloat(e.key, e.floatValue);
        else store.SetInt(e.key, e.intValue);
    }
}

}  // namespace app
