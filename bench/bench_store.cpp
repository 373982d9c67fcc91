// bench_store: what a settings write costs during play, on a real file in a scratch folder.
// Prints `name: value` lines; heap allocations are counted by replacing operator new here.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/store/SettingsStore.h"
#include "tests/support/HeapCount.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Writes = 200000;

double NsSince(Clock::time_point start) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
}

// A store holding what a player's settings look like: a few dozen keys of every kind.
void FillTypicalSettings(eng::SettingsStore& store) {
    for (int n = 0; n < 20; ++n) store.SetInt("progress.level." + std::to_string(n), n * 3);
    for (int n = 0; n < 10; ++n) store.SetFloat("audio.channel." + std::to_string(n), 0.5f);
    for (int n = 0; n < 10; ++n) store.SetString("profile.field." + std::to_string(n), "value " + std::to_string(n));
    store.SetFloat("audio.music", 0.8f);
    store.SetString("profile.name", "player");
}

struct Figures {
    double meanNs = 0;
    double worstUs = 0;
    double allocationsPerWrite = 0;
};

// Runs set(n) Writes times: once untimed per call for the mean, once timed per call for the worst.
template <class Set>
Figures Measure(Set&& set) {
    Figures figures;
    const uint64_t allocationsBefore = eng::test::HeapAllocations();
    Clock::time_point start = Clock::now();
    for (int n = 0; n < Writes; ++n) set(n);
    figures.meanNs = NsSince(start) / Writes;
    figures.allocationsPerWrite = static_cast<double>(eng::test::HeapAllocations() - allocationsBefore) / Writes;
    double worstNs = 0;
    for (int n = 0; n < Writes; ++n) {
        Clock::time_point one = Clock::now();
        set(n);
        worstNs = std::max(worstNs, NsSince(one));
    }
    figures.worstUs = worstNs / 1000.0;
    return figures;
}

void Print(const char* name, const Figures& f) {
    std::printf("%s_ns: %.1f\n", name, f.meanNs);
    std::printf("%s_worst_us: %.1f\n", name, f.worstUs);
    std::printf("%s_allocations_per_write: %.4f\n", name, f.allocationsPerWrite);
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "pf_bench_store_XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::fprintf(stderr, "bench_store: cannot make a scratch folder in %s\n", folder.c_str());
        return 1;
    }
    std::string path = folder + "/settings.store";
    std::printf("store_path: %s\n", path.c_str());
    {
        eng::SettingsStore store;
        if (!store.Open(path)) {
            std::fprintf(stderr, "bench_store: cannot open %s\n", path.c_str());
            return 1;
        }
        FillTypicalSettings(store);
        // Values alternate so that every call really writes a record.
        Print("set_float_existing_key", Measure([&](int n) { store.SetFloat("audio.music", (n & 1) ? 0.25f : 0.75f); }));
        Print("set_int_existing_key", Measure([&](int n) { store.SetInt("progress.level.7", n); }));
        Print("set_string_existing_key",
              Measure([&](int n) { store.SetString("profile.name", (n & 1) ? "player one" : "player two"); }));
        Print("set_float_same_value", Measure([&](int) { store.SetFloat("audio.music", 0.5f); }));
        volatile float sink = 0;
        Print("get_float", Measure([&](int) { sink = sink + store.GetFloat("audio.music"); }));
        std::printf("journal_bytes_at_end: %ju\n", static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
    }
    {
        eng::SettingsStore memory;
        memory.OpenInMemory();
        FillTypicalSettings(memory);
        Print("set_float_existing_key_in_memory",
              Measure([&](int n) { memory.SetFloat("audio.music", (n & 1) ? 0.25f : 0.75f); }));
    }
    std::size_t typicalKeys = 0;
    {
        Clock::time_point start = Clock::now();
        eng::SettingsStore store;
        store.Open(path);
        std::printf("open_typical_store_us: %.1f\n", NsSince(start) / 1000.0);
        typicalKeys = store.KeyCount();
    }
    {
        // One flipped bit in the middle: the replay scans on to the next whole record, a copy of
        // the file goes aside and the good records replace it.
        std::string bytes;
        {
            std::FILE* f = std::fopen(path.c_str(), "rb");
            char chunk[4096];
            for (std::size_t n; f && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
            if (f) std::fclose(f);
        }
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x04);
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        Clock::time_point start = Clock::now();
        eng::SettingsStore store;
        store.Open(path);
        std::printf("open_damaged_store_us: %.1f\n", NsSince(start) / 1000.0);
        std::printf("damaged_store_keys_kept: %zu of %zu\n", store.KeyCount(), typicalKeys);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
