// Everything a settings store holds as a plain map that tests compare and print; shared by
// the tests and the kill writer, which must agree on it exactly.
#pragma once

#include <bit>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/store/SettingsStore.h"

namespace eng::test {

// One setting as a test compares it: floats by their bits, so NaN and -0 compare exactly.
struct StoredValue {
    SettingsStore::Kind kind = SettingsStore::Kind::Int;
    int32_t i = 0;
    uint32_t floatBits = 0;
    std::string s;

    static StoredValue Int(int32_t v) { return {SettingsStore::Kind::Int, v, 0, {}}; }
    static StoredValue Float(float v) { return {SettingsStore::Kind::Float, 0, std::bit_cast<uint32_t>(v), {}}; }
    static StoredValue String(std::string_view v) { return {SettingsStore::Kind::String, 0, 0, std::string(v)}; }
    bool operator==(const StoredValue&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const StoredValue& v) {
    switch (v.kind) {
        case SettingsStore::Kind::Int: return out << "int " << v.i;
        case SettingsStore::Kind::Float: return out << "float bits 0x" << std::hex << v.floatBits << std::dec;
        case SettingsStore::Kind::String: return out << "string of " << v.s.size() << " bytes";
    }
    return out;
}

using StoreSnapshot = std::map<std::string, StoredValue>;

inline StoreSnapshot Snapshot(const SettingsStore& store) {
    StoreSnapshot snapshot;
    store.ForEach([&](std::string_view key, SettingsStore::Kind kind, int32_t i, float f, std::string_view s) {
        StoredValue v;
        v.kind = kind;
        v.i = i;
        v.floatBits = std::bit_cast<uint32_t>(f);
        v.s = s;
        snapshot.emplace(std::string(key), v);
    });
    return snapshot;
}

inline void Apply(SettingsStore& store, const std::string& key, const StoredValue& v) {
    switch (v.kind) {
        case SettingsStore::Kind::Int: store.SetInt(key, v.i); break;
        case SettingsStore::Kind::Float: store.SetFloat(key, std::bit_cast<float>(v.floatBits)); break;
        case SettingsStore::Kind::String: store.SetString(key, v.s); break;
    }
}

}  // namespace eng::test
