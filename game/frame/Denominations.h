// The nine denominations, written once and read by the spawner's draw, the note's cut, the
// blade and the content that builds the notes and their pools: each row's place is its index
// in the draw (MoneyUpgrade's 0 is "OneDollar", 8 "ThousandDollar").
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "game/frame/Tags.h"

namespace game {

struct Denomination {
    const char* tag;            // the note's tag, and the tag of its pool
    float value;                // the face value a cut adds
    const char* launchedStat;   // the run report's counter of launched notes
    uint32_t paper;             // the face's tint (0xRRGGBB), so the value reads before the digits ..
    uint32_t border;            // .. and its darker border
};

inline constexpr Denomination Denominations[] = {
    {Tags::OneDollar, 1.0f, "launched.OneDollar", 0xA3B8A0, 0x5F7A5C},
    {Tags::TwoDollar, 2.0f, "launched.TwoDollar", 0x5CC4B5, 0x2E8A7D},
    {Tags::FiveDollar, 5.0f, "launched.FiveDollar", 0x6FA8E0, 0x3A6FA8},
    {Tags::TenDollar, 10.0f, "launched.TenDollar", 0xA98BDB, 0x6E4FA6},
    {Tags::FiftyDollar, 50.0f, "launched.FiftyDollar", 0xF5A65B, 0xB86A22},
    {Tags::OneHundredDollar, 100.0f, "launched.OneHundredDollar", 0x7BC67E, 0x3E8E41},
    {Tags::TwoHundredDollar, 200.0f, "launched.TwoHundredDollar", 0xF08DB8, 0xB04F7D},
    {Tags::FiveHundredDollar, 500.0f, "launched.FiveHundredDollar", 0xEDCB4C, 0xA88A12},
    {Tags::ThousandDollar, 1000.0f, "launched.ThousandDollar", 0xD9A521, 0x8C6508},
};
inline constexpr int DenominationCount = static_cast<int>(std::size(Denominations));

// The tags alone, in the same order, for loops over every pool or template of a note.
inline constexpr std::array<const char*, DenominationCount> DenominationTags = [] {
    std::array<const char*, DenominationCount> tags{};
    for (int i = 0; i < DenominationCount; ++i) tags[static_cast<std::size_t>(i)] = Denominations[i].tag;
    return tags;
}();

// The row of a banknote's tag, or nullptr for any other tag.
constexpr const Denomination* FindDenomination(std::string_view tag) {
    for (const Denomination& d : Denominations)
        if (tag == d.tag) return &d;
    return nullptr;
}

namespace detail {
constexpr bool StatsNameTheirTags() {
    for (const Denomination& d : Denominations) {
        const std::string_view stat = d.launchedStat, prefix = "launched.";
        if (stat.substr(0, prefix.size()) != prefix || stat.substr(prefix.size()) != d.tag) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::StatsNameTheirTags(), "each launch counter is \"launched.\" followed by its tag");

}  // namespace game
