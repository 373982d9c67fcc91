// The writes pf_store_kill_writer makes, as a pure function of their index, so that the kill
// test can tell from the last acknowledged index exactly what the store must hold.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "StoredValue.h"

namespace eng::test {

struct KillWrite {
    std::string key;
    StoredValue value;
};

inline uint64_t KillWriterMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A mix of overwrites of a few keys of each kind (odd keys among them), keys that change
// kind, new keys, and now and then a value larger than the store's stack buffer.
inline KillWrite KillWriteAt(uint32_t index) {
    static const char* const oddKeys[] = {"", "line\nbreak", "a=b c", "\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBC\xD0\xBA\xD0\xBE"};
    uint64_t h = KillWriterMix(index);
    auto pick = static_cast<uint32_t>(h >> 40);
    KillWrite w;
    switch (h % 10) {
        case 0:
        case 1:
        case 2:
            w.key = "int." + std::to_string(pick % 7);
            w.value = StoredValue::Int(static_cast<int32_t>(h >> 8));
            break;
        case 3:
        case 4:
        case 5:
            w.key = "float." + std::to_string(pick % 5);
            w.value = StoredValue::Float(std::bit_cast<float>(static_cast<uint32_t>(h >> 16)));
            break;
        case 6:
        case 7: {
            w.key = oddKeys[pick % 4];
            std::size_t size = index % 97 == 0 ? 3000 : pick % 64;
            std::string s(size, '\0');
            for (std::size_t n = 0; n < size; ++n) s[n] = static_cast<char>(KillWriterMix(h + n) & 0xFF);
            w.value = StoredValue::String(s);
            break;
        }
        case 8:
            w.key = "new." + std::to_string(index);
            w.value = StoredValue::Int(static_cast<int32_t>(index));
            break;
        default:
            w.key = "mixed";
            w.value = (h >> 32) % 2 ? StoredValue::Int(static_cast<int32_t>(index))
                                    : StoredValue::String("was " + std::to_string(index));
            break;
    }
    return w;
}

}  // namespace eng::test
