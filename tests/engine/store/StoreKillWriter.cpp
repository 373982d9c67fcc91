// pf_store_kill_writer <path> [count]: the process the kill test kills. Opens the store at
// path and makes the writes of KillWriteAt in order, printing each index to stdout with one
// unbuffered write() after its Set returned.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "KillWriterSequence.h"
#include "engine/store/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <path> [count]\n", argv[0]);
        return 2;
    }
    long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10'000'000;
    eng::SettingsStore store;
    if (!store.Open(argv[1])) {
        std::fprintf(stderr, "pf_store_kill_writer: cannot open %s\n", argv[1]);
        return 1;
    }
    for (long index = 0; index < count; ++index) {
        eng::test::KillWrite w = eng::test::KillWriteAt(static_cast<uint32_t>(index));
        eng::test::Apply(store, w.key, w.value);
        char line[24];
        int n = std::snprintf(line, sizeof line, "%ld\n", index);
        if (::write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n) return 1;
    }
    store.Close();
    return 0;
}
