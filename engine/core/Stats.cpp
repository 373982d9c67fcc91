// The run's counters.
#include "engine/core/Stats.h"

namespace eng {
namespace {
// One map, built on first use, holds the counters behind all Stats calls. Its transparent
// comparison finds a string_view without building a string; a name is added by Add alone, while
// Get answers 0 for an unknown one.
std::map<std::string, int64_t, std::less<>>& Counters() {
    static std::map<std::string, int64_t, std::less<>> counters;
    return counters;
}
}  // namespace

void Stats::Add(std::string_view name, int64_t amount) {
    auto& counters = Counters();
    auto it = counters.find(name);
    if (it == counters.end()) it = counters.emplace(std::string(name), 0).first;
    it->second += amount;
}

int64_t Stats::Get(std::string_view name) {
    auto& counters = Counters();
    auto it = counters.find(name);
    return it == counters.end() ? 0 : it->second;
}

void Stats::Reset() { Counters().clear(); }

const std::map<std::string, int64_t, std::less<>>& Stats::All() { return Counters(); }

}  // namespace eng
