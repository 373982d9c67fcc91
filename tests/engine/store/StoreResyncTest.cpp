// Damage costs only the records it falls in: after damaged bytes the replay finds the next whole
// record (its size, ~size and crc agree) and goes on, so one flipped bit anywhere in a save
// loses at most the one setting it hits. A whole record of a kind this version does not know
// (a newer version's) is skipped and kept in the file.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeStoreMedium.h"
#include "StoredValue.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/StoreJournal.h"

namespace eng::test {
namespace {

using Kind = SettingsStore::Kind;

std::string Magic() { return std::string(StoreJournal::Magic, StoreJournal::MagicSize); }

void PutU32(std::string& out, uint32_t v) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(v >> (8 * b)));
}

// A whole record around any body: size, ~size, body, crc.
std::string Framed(const std::string& body) {
    std::string record;
    PutU32(record, static_cast<uint32_t>(body.size()));
    PutU32(record, ~static_cast<uint32_t>(body.size()));
    record += body;
    PutU32(record, StoreJournal::Crc32(record.data(), record.size()));
    return record;
}

// A body as every kind begins it: kind, keySize, key, then the value's bytes.
std::string Body(uint8_t kind, const std::string& key, const std::string& value) {
    std::string body(1, static_cast<char>(kind));
    PutU32(body, static_cast<uint32_t>(key.size()));
    return body + key + value;
}

std::string IntRecord(const std::string& key, int32_t v) {
    std::string value;
    PutU32(value, static_cast<uint32_t>(v));
    return Framed(Body(1, key, value));
}

struct Opened {
    StoreSnapshot settings;
    std::shared_ptr<FakeJournal> journal;
    std::vector<std::string> log;
};

Opened OpenOn(const std::string& bytes) {
    Opened opened;
    opened.journal = std::make_shared<FakeJournal>();
    opened.journal->exists = true;
    opened.journal->bytes = bytes;
    LogCapture log;
    SettingsStore store;
    store.Open(std::make_unique<FakeStoreMedium>(opened.journal));
    opened.settings = Snapshot(store);
    opened.log = log.Lines();
    return opened;
}

// A player's save in the middle of the game, as the store writes it (compacted, key order).
std::string PlayersSave(StoreSnapshot& settings) {
    auto journal = std::make_shared<FakeJournal>();
    SettingsStore store;
    store.Open(std::make_unique<FakeStoreMedium>(journal));
    for (int n = 1; n <= 4; ++n) {
        store.SetInt("Button" + std::to_string(n) + "_Level", n + 1);
        store.SetFloat("Button" + std::to_string(n) + "_Money", 40.f * static_cast<float>(n));
    }
    store.SetFloat("BladeUpgrade", 9.5f);
    store.SetFloat("CurrentMoney", 0.f);
    store.SetInt("IdleArea", 2);
    store.SetInt("IsBought1CouchUI", 1);
    store.SetInt("IsBought1LampUI", 1);
    store.SetInt("Level", 7);
    store.SetFloat("Money", 123456.f);
    store.SetInt("MoneyUpgrade", 3);
    store.SetInt("TutorialShowed", 2);
    store.SetInt("UpgradeMoneyCount", 4);
    settings = Snapshot(store);
    store.Close();
    return journal->bytes;
}

// Every bit of a real save, flipped in turn: the store keeps every setting whose record the bit
// does not fall in, copies the damaged file aside once and leaves a clean journal. Before the
// replay went on after damage, a flip cost the bank in 85 % of the positions.
TEST(StoreResyncTest, OneFlippedBitCostsAtMostTheSettingItHits) {
    StoreSnapshot all;
    const std::string save = PlayersSave(all);
    struct Span {
        std::string key;
        std::size_t begin, end;
    };
    std::vector<Span> spans;
    std::size_t at = StoreJournal::MagicSize;
    StoreJournal::Replay(save, [&](const StoreJournal::Record& r) {
        std::size_t size = StoreJournal::RecordSize(r.key.size(), r.kind, r.s.size());
        spans.push_back({std::string(r.key), at, at + size});
        at += size;
    });
    ASSERT_EQ(at, save.size());
    ASSERT_EQ(spans.size(), all.size());

    std::size_t positions = 0, bankKept = 0, levelKept = 0, wrong = 0;
    for (std::size_t bit = 0; bit < save.size() * 8; ++bit) {
        std::string damaged = save;
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        StoreSnapshot expected = all;
        for (const Span& span : spans)
            if (bit / 8 >= span.begin && bit / 8 < span.end) expected.erase(span.key);
        Opened opened = OpenOn(damaged);
        ++positions;
        bankKept += opened.settings.count("Money");
        levelKept += opened.settings.count("Level");
        bool ok = opened.settings == expected && opened.journal->movedAside == damaged &&
                  OpenOn(opened.journal->bytes).log.size() == 1;   // "loaded N keys" alone
        if (!ok && ++wrong <= 3) ADD_FAILURE() << "bit " << bit << ": " << testing::PrintToString(opened.log);
    }
    EXPECT_EQ(wrong, 0u);
    std::printf("a flipped bit kept the bank in %.1f %% and the level in %.1f %% of %zu positions\n",
                100.0 * static_cast<double>(bankKept) / static_cast<double>(positions),
                100.0 * static_cast<double>(levelKept) / static_cast<double>(positions), positions);
}

TEST(StoreResyncTest, AWholeRecordThatDoesNotFitItsKindCostsItselfAlone) {
    const std::string malformed = Framed(Body(1, "level", "12345"));   // an int of five bytes
    Opened opened = OpenOn(Magic() + IntRecord("a", 1) + malformed + IntRecord("b", 2));
    EXPECT_EQ(opened.settings, (StoreSnapshot{{"a", StoredValue::Int(1)}, {"b", StoredValue::Int(2)}}));
    EXPECT_FALSE(opened.journal->movedAside.empty());
    EXPECT_EQ(opened.journal->bytes, Magic() + IntRecord("a", 1) + IntRecord("b", 2));
}

// A newer version's kind of record is read past and kept, in the journal and through every
// compaction, until this version writes the same key, which is then the newer setting.
TEST(StoreResyncTest, ARecordOfAnUnknownKindIsSkippedAndKeptInTheFile) {
    const std::string future = Framed(Body(9, "future", "some new kind of value"));
    const std::string keyless = Framed(std::string("\x0A\xFF\xFF\xFF\x7F", 5) + "opaque");   // no key to read
    const std::string journal = Magic() + IntRecord("a", 1) + future + keyless + IntRecord("b", 2);
    auto stored = std::make_shared<FakeJournal>();
    stored->exists = true;
    stored->bytes = journal;
    LogCapture log;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(std::make_unique<FakeStoreMedium>(stored)));
        EXPECT_EQ(Snapshot(store), (StoreSnapshot{{"a", StoredValue::Int(1)}, {"b", StoredValue::Int(2)}}));
        EXPECT_TRUE(log.Contains("settings: fake/settings.store holds 2 settings of a kind this version does not "
                                 "read (a newer version's); kept them as they are"));
        EXPECT_FALSE(log.Contains("damaged"));
        EXPECT_TRUE(stored->movedAside.empty()) << "not damage: nothing is copied aside";
        EXPECT_EQ(stored->bytes, journal) << "nothing is rewritten";
        store.SetInt("a", 3);   // appended; Close compacts
    }
    EXPECT_EQ(stored->bytes, Magic() + IntRecord("a", 3) + IntRecord("b", 2) + future + keyless)
        << "the compact copy keeps them, after the settings they are newer than";

    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(std::make_unique<FakeStoreMedium>(stored)));
        store.SetInt("future", 5);   // this version's write of that key is now the newest
    }
    EXPECT_EQ(stored->bytes, Magic() + IntRecord("a", 3) + IntRecord("b", 2) + IntRecord("future", 5) + keyless);

    // A known record after an unknown one of the same key is the newer of the two.
    Opened opened = OpenOn(Magic() + future + IntRecord("future", 6));
    EXPECT_EQ(opened.settings, (StoreSnapshot{{"future", StoredValue::Int(6)}}));
    EXPECT_EQ(opened.log.size(), 1u) << testing::PrintToString(opened.log);
}

// A damaged save found when the disk is full: the good records are kept, the damaged file is
// copied aside, and the repair waits for room like any other write.
TEST(StoreResyncTest, ARepairThatFindsTheDiskFullWaitsForRoom) {
    std::string damaged = Magic() + IntRecord("a", 1) + IntRecord("b", 2);
    damaged[StoreJournal::MagicSize + 10] ^= 0x01;
    auto stored = std::make_shared<FakeJournal>();
    stored->exists = true;
    stored->bytes = damaged;
    stored->replaceFault = Fault::NoSpace;
    LogCapture log;
    testing::internal::CaptureStderr();
    SettingsStore store;
    EXPECT_TRUE(store.Open(std::make_unique<FakeStoreMedium>(stored)));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetSaveState(), SettingsStore::SaveState::PausedNoSpace);
    EXPECT_EQ(Snapshot(store), (StoreSnapshot{{"b", StoredValue::Int(2)}}));
    EXPECT_EQ(stored->movedAside, damaged);
    EXPECT_EQ(stored->bytes, damaged) << "nothing is appended after damaged bytes";
    store.SetInt("c", 3);
    EXPECT_EQ(stored->bytes, damaged);
    stored->replaceFault = Fault::None;
    EXPECT_TRUE(store.SaveNow());
    EXPECT_EQ(stored->bytes, Magic() + IntRecord("b", 2) + IntRecord("c", 3));
}

}  // namespace
}  // namespace eng::test
