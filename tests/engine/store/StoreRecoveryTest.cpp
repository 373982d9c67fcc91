// What the settings store does with a file it did not leave in good order: a tail cut off by
// a crash is dropped and everything before it kept; anything else damaged is moved aside
// (never deleted) and the store starts from defaults, with one log line naming both files.
#include <filesystem>
#include <functional>
#include <random>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FakeStoreMedium.h"
#include "StoreTestFolder.h"
#include "StoredValue.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/StoreJournal.h"

namespace eng::test {
namespace {

using Kind = SettingsStore::Kind;
namespace fs = std::filesystem;

std::string Magic() { return std::string(StoreJournal::Magic, StoreJournal::MagicSize); }

std::string Encode(const StoreJournal::Record& r) {
    std::string out(StoreJournal::RecordSize(r.key.size(), r.kind, r.s.size()), '\0');
    StoreJournal::EncodeRecord(out.data(), r);
    return out;
}

// Three records; the tests damage the file around them.
const std::string First = Encode({"music", Kind::Float, 0, 0.75f, {}});
const std::string Middle = Encode({"level", Kind::Int, 12, 0.f, {}});
const std::string Last = Encode({"name", Kind::String, 0, 0.f, "paper"});
const std::string Good = Magic() + First + Middle + Last;

const StoreSnapshot AllThree = {{"music", StoredValue::Float(0.75f)},
                                {"level", StoredValue::Int(12)},
                                {"name", StoredValue::String("paper")}};
const StoreSnapshot Defaults = {};

std::string RandomBytes(std::size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    return bytes;
}

std::string Flipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
}

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* logText;    // what the log line says about the file
    bool movedAside;        // the file is kept as "<path>.corrupt-1"
    StoreSnapshot expected;  // what the store holds after Open
    bool needsNonRoot = false;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void WriteBytes(const std::string& path, const std::string& bytes) { WriteFileBytes(path, bytes); }

const Damage Damages[] = {
    {"GarbageBytes", [](const std::string& p) { WriteBytes(p, RandomBytes(4096, 1)); },
     "is not a settings file", true, Defaults},
    {"GarbageAfterTheMagic", [](const std::string& p) { WriteBytes(p, Magic() + RandomBytes(4096, 2)); },
     "is damaged (bad record at byte 8 of 4104)", true, Defaults},
    {"FlippedByteInTheMiddleRecord",
     [](const std::string& p) { WriteBytes(p, Flipped(Good, StoreJournal::MagicSize + First.size() + 10)); },
     "is damaged (bad record at byte", true, Defaults},
    // A damaged size must read as damage: taking it for a cut-off end would drop the last record.
    {"FlippedSizeOfTheMiddleRecord",
     [](const std::string& p) { WriteBytes(p, Flipped(Good, StoreJournal::MagicSize + First.size())); },
     "is damaged (bad record at byte", true, Defaults},
    {"FlippedByteInTheLastRecord", [](const std::string& p) { WriteBytes(p, Flipped(Good, Good.size() - 6)); },
     "is damaged (bad record at byte", true, Defaults},
    {"WrongMagic", [](const std::string& p) { WriteBytes(p, "PFSTORE9" + Good.substr(8)); },
     "is not a settings file", true, Defaults},
    {"ShortFileThatIsNotTheMagic", [](const std::string& p) { WriteBytes(p, "{}\n"); },
     "is not a settings file", true, Defaults},
    {"DirectoryInPlace",
     [](const std::string& p) {
         fs::create_directory(p);
         WriteBytes(p + "/inside", "kept");
     },
     "cannot be read (Is a directory)", true, Defaults},
    {"NoPermission",
     [](const std::string& p) {
         WriteBytes(p, Good);
         fs::permissions(p, fs::perms::none);
     },
     "cannot be read (Permission denied)", true, Defaults, true},
    // A crash mid-append leaves a prefix of the last record: not damage.
    {"TruncatedTail", [](const std::string& p) { WriteBytes(p, Good.substr(0, Good.size() - 3)); },
     "ended in an incomplete write (23 bytes at byte 60,", false,
     {{"music", StoredValue::Float(0.75f)}, {"level", StoredValue::Int(12)}}},
    {"CutInsideTheLastHeader", [](const std::string& p) { WriteBytes(p, Good + Middle.substr(0, 5)); },
     "ended in an incomplete write (5 bytes at byte 86,", false, AllThree},
    {"ZerosAfterTheLastRecord", [](const std::string& p) { WriteBytes(p, Good + std::string(512, '\0')); },
     "ended in an incomplete write (512 bytes at byte 86,", false, AllThree},
    {"EmptyFile", [](const std::string& p) { WriteBytes(p, ""); }, "is empty; starting from defaults", false, Defaults},
    {"CutInsideTheMagic", [](const std::string& p) { WriteBytes(p, "PFST"); }, "is empty; starting from defaults",
     false, Defaults},
};

class StoreRecoveryTest : public testing::TestWithParam<Damage> {};

TEST_P(StoreRecoveryTest, RecoversWithoutLosingThePlayersData) {
    const Damage& damage = GetParam();
    if (damage.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    std::string aside = path + ".corrupt-1";
    damage.make(path);
    std::string before = fs::is_regular_file(path) ? ReadFileBytes(path) : "";

    LogCapture log;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(Snapshot(store), damage.expected);

        ASSERT_EQ(log.Count(damage.logText), 1u) << "log:\n" << testing::PrintToString(log.Lines());
        const std::string* line = nullptr;
        for (const std::string& l : log.Lines())
            if (l.find(damage.logText) != std::string::npos) line = &l;
        EXPECT_EQ(line->rfind("settings: " + path + " ", 0), 0u) << *line;
        if (damage.movedAside) {
            EXPECT_NE(line->find("moved it to " + aside + " and started from defaults"), std::string::npos) << *line;
            ASSERT_TRUE(fs::exists(aside));
            if (fs::is_directory(aside)) {
                EXPECT_EQ(ReadFileBytes(aside + "/inside"), "kept");
            } else {
                fs::permissions(aside, fs::perms::owner_read, fs::perm_options::add);
                EXPECT_EQ(ReadFileBytes(aside), before) << "the damaged file is kept as it was";
            }
        } else {
            EXPECT_FALSE(fs::exists(aside));
            EXPECT_EQ(log.Count("moved it to"), 0u);
        }
        // The file is a healthy journal again: cut back to its good records, or fresh.
        EXPECT_TRUE(fs::is_regular_file(path));
        std::uintmax_t good = StoreJournal::MagicSize;
        for (const auto& [key, value] : damage.expected) good += StoreJournal::RecordSize(key.size(), value.kind, value.s.size());
        EXPECT_EQ(fs::file_size(path), good);
        store.SetInt("after", 7);
    }
    log.Clear();
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    StoreSnapshot expected = damage.expected;
    expected["after"] = StoredValue::Int(7);
    EXPECT_EQ(Snapshot(reopened), expected);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"settings: loaded " + std::to_string(expected.size()) + " keys from " + path});
}

INSTANTIATE_TEST_SUITE_P(Damages, StoreRecoveryTest, testing::ValuesIn(Damages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(StoreRecoveryTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    for (int n = 1; n <= 2; ++n) {
        WriteFileBytes(path, "damaged " + std::to_string(n));
        LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(log.Contains("moved it to " + path + ".corrupt-" + std::to_string(n)));
    }
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), "damaged 1");
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-2"), "damaged 2");
}

TEST(StoreRecoveryTest, ADamagedFileThatCannotBeMovedLeavesTheStoreInMemory) {
    auto journal = std::make_shared<FakeJournal>();
    journal->exists = true;
    journal->bytes = "not a journal";
    journal->failMoveAside = true;
    LogCapture log;
    {
        SettingsStore store;
        EXPECT_FALSE(store.Open(std::make_unique<FakeStoreMedium>(journal)));
        EXPECT_TRUE(log.Contains("settings: fake/settings.store is not a settings file and could not be moved "
                                 "aside (fake failure); starting from defaults, kept in memory only this session"));
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("volume", 3);
        EXPECT_EQ(store.GetInt("volume"), 3);
    }
    EXPECT_EQ(journal->bytes, "not a journal") << "the damaged journal is left untouched";
    EXPECT_EQ(journal->appends + journal->replaces, 0);
}

TEST(StoreRecoveryTest, AnUnreadableJournalIsMovedAside) {
    auto journal = std::make_shared<FakeJournal>();
    journal->exists = true;
    journal->bytes = Good;
    journal->failLoad = true;
    LogCapture log;
    SettingsStore store;
    EXPECT_TRUE(store.Open(std::make_unique<FakeStoreMedium>(journal)));
    EXPECT_TRUE(log.Contains("settings: fake/settings.store cannot be read (fake failure); moved it to "
                             "fake/settings.store.corrupt-1 and started from defaults"));
    EXPECT_EQ(journal->movedAside, Good);
    EXPECT_EQ(Snapshot(store), Defaults);
}

}  // namespace
}  // namespace eng::test
