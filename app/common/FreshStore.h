// --fresh-store KEY=VALUE: the values a new settings store starts with, for scripted runs that
// begin from a given bank or room (a store with 20000 in the bank, room 2 half furnished).
// Only keys of the game's own registry are taken, each with its kind and within the values the
// game itself writes under it (a runner with no notes per wave cannot be played), and only a store file
// that does not exist yet is seeded: a player's save is never changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class SettingsStore;
}

namespace app {

struct FreshStoreEntry {
    std::string key;
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0.0f;
};

// Parses "KEY=VALUE"; false with a one-line message for a key the game does not keep or a
// value that is not a number of the key's kind.
bool ParseFreshStoreEntry(std::string_view text, FreshStoreEntry& entry, std::string& error);
// Writes the entries, in order, into a store that was just made.
void ApplyFreshStore(const std::vector<FreshStoreEntry>& entries, eng::SettingsStore& store);

}  // namespace app
