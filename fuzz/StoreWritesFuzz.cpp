// libFuzzer target: the settings store under failing writes. The input is a journal to start
// from, then a program of writes, write faults (no space, an I/O error, a write cut short, a
// conflict), clock ticks, retries and restarts. After every step:
//   - the store reads back exactly what was set (its memory never loses a change);
//   - while writes reach the journal, a process killed now would load exactly that;
//   - while saving is paused (or the store fell back to memory), it would load the last state
//     that was saved, never a newer half of one and never less;
//   - a retry that succeeds saves everything, and Close says whether it did.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/FakeStoreMedium.h"
#include "tests/engine/store/StoredValue.h"

namespace {

using eng::SettingsStore;
using eng::test::FakeJournal;
using eng::test::FakeStoreMedium;
using eng::test::Fault;
using eng::test::StoreSnapshot;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The bytes of the program, read front to back; zeros once they run out.
struct Program {
    const uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool Done() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Int() { return static_cast<int32_t>(uint32_t{Byte()} | uint32_t{Byte()} << 8 | uint32_t{Byte()} << 24); }
    std::string Bytes(std::size_t n) {
        std::string out;
        while (n-- > 0 && !Done()) out.push_back(static_cast<char>(Byte()));
        return out;
    }
};

// What a new process would load from the journal as it stands.
StoreSnapshot KilledNow(const FakeJournal& journal) {
    auto copy = std::make_shared<FakeJournal>();
    copy->exists = journal.exists;
    copy->bytes = journal.bytes;
    SettingsStore store;
    store.Open(std::make_unique<FakeStoreMedium>(copy));
    return eng::test::Snapshot(store);
}

constexpr std::string_view Keys[] = {"Level", "Money", "", "k\n=", "IsBought2BedUI", "a"};

Fault FaultOf(uint8_t b) {
    switch (b % 8) {
        case 0: return Fault::NoSpace;
        case 1: return Fault::IoError;
        case 2: return Fault::ShortWrite;
        case 3: return Fault::Conflict;
        default: return Fault::None;   // most of the time writes work
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    eng::LogCapture quiet;   // the store's lines are checked by the tests, not here
    Program program{data, size};
    auto journal = std::make_shared<FakeJournal>();
    journal->bytes = program.Bytes(program.Byte());
    journal->exists = !journal->bytes.empty();
    journal->replaceFault = FaultOf(program.Byte());

    auto store = std::make_unique<SettingsStore>();
    store->Open(std::make_unique<FakeStoreMedium>(journal));
    StoreSnapshot model = eng::test::Snapshot(*store);
    StoreSnapshot saved = KilledNow(*journal);
    double clock = 0.0;

    auto checkDurable = [&] {
        if (store->IsPersistent()) saved = model;
        Check(KilledNow(*journal) == saved);
    };
    checkDurable();

    while (!program.Done()) {
        const uint8_t op = program.Byte();
        const std::string key(Keys[op / 8 % std::size(Keys)]);
        switch (op % 8) {
            case 0: {
                const int32_t v = program.Int();
                store->SetInt(key, v);
                model[key] = eng::test::StoredValue::Int(v);
                break;
            }
            case 1: {
                const float v = static_cast<float>(program.Int()) / 8.0f;
                store->SetFloat(key, v);
                model[key] = eng::test::StoredValue::Float(v);
                break;
            }
            case 2: {
                const std::string v = program.Bytes(program.Byte());
                store->SetString(key, v);
                model[key] = eng::test::StoredValue::String(v);
                break;
            }
            case 3: journal->appendFault = FaultOf(program.Byte()); break;
            case 4: journal->replaceFault = FaultOf(program.Byte()); break;
            case 5:
                clock += program.Byte() / 16.0;
                store->RetrySaving(clock);
                break;
            case 6: {
                const bool paused = store->SavingPaused();
                if (store->SaveNow() && paused) Check(KilledNow(*journal) == model);
                break;
            }
            case 7: {   // the session ends and a new one opens on what it left
                const bool paused = store->SavingPaused();
                const bool closed = store->Close();
                Check(closed || paused);
                if (closed && paused) saved = model;
                Check(KilledNow(*journal) == saved);
                store = std::make_unique<SettingsStore>();
                store->Open(std::make_unique<FakeStoreMedium>(journal));
                model = eng::test::Snapshot(*store);
                Check(model == saved || !store->IsPersistent());
                saved = KilledNow(*journal);
                break;
            }
        }
        Check(eng::test::Snapshot(*store) == model);
        checkDurable();
    }
    const bool paused = store->SavingPaused();
    const bool closed = store->Close();
    Check(closed || paused);
    if (closed && paused) saved = model;
    Check(KilledNow(*journal) == saved);
    return 0;
}
