// Named counters of what happened in a run (notes launched, cuts, ...), for the headless
// report and for bots. Counting an existing name allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace eng {

class Stats {
public:
    static void Add(std::string_view name, int64_t amount = 1);
    // Makes the counter exist (at 0) so that its first Add in play allocates nothing.
    static void Declare(std::string_view name) { Add(name, 0); }
    static int64_t Get(std::string_view name);
    static void Reset();
    static const std::map<std::string, int64_t, std::less<>>& All();
};

}  // namespace eng
