// What the settings store does with a file it did not leave in good order: a tail cut off by
// a crash is dropped and everything before it kept; damaged bytes cost only the records they
// fall in, with a copy of the file kept aside; a medium's content that is no journal at all is
// moved aside (never deleted) and the store starts from defaults; anything at the path that is
// not a regular file it may write is left exactly where it is. Each case says so in one log line.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/sysmacros.h>  // Required for: makedev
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

enum class Aside { None, Moved, Copied };

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* logText;    // what the log line says about the file
    Aside aside;            // how the file is kept as "<path>.corrupt-1"
    StoreSnapshot expected;  // what the store holds after Open
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void WriteBytes(const std::string& path, const std::string& bytes) { WriteFileBytes(path, bytes); }

const StoreSnapshot FirstAndLast = {{"music", StoredValue::Float(0.75f)}, {"name", StoredValue::String("paper")}};
const StoreSnapshot FirstTwo = {{"music", StoredValue::Float(0.75f)}, {"level", StoredValue::Int(12)}};

const Damage Damages[] = {
    {"GarbageAfterTheMagic", [](const std::string& p) { WriteBytes(p, Magic() + RandomBytes(4096, 2)); },
     "is damaged (4096 bad bytes in 1 place, the first at byte 8 of 4104); kept the 0 good settings", Aside::Copied,
     Defaults},
    // A damaged record costs itself: the replay finds the next whole record after it.
    {"FlippedByteInTheMiddleRecord",
     [](const std::string& p) { WriteBytes(p, Flipped(Good, StoreJournal::MagicSize + First.size() + 10)); },
     "is damaged (26 bad bytes in 1 place, the first at byte 34 of 86); kept the 2 good settings", Aside::Copied,
     FirstAndLast},
    // A damaged size must read as damage: taking it for a cut-off end would drop the last record.
    {"FlippedSizeOfTheMiddleRecord",
     [](const std::string& p) { WriteBytes(p, Flipped(Good, StoreJournal::MagicSize + First.size())); },
     "is damaged (26 bad bytes in 1 place, the first at byte 34 of 86); kept the 2 good settings", Aside::Copied,
     FirstAndLast},
    {"FlippedByteInTheLastRecord", [](const std::string& p) { WriteBytes(p, Flipped(Good, Good.size() - 6)); },
     "is damaged (26 bad bytes in 1 place, the first at byte 60 of 86); kept the 2 good settings", Aside::Copied,
     FirstTwo},
    {"TwoDamagedRecords",
     [](const std::string& p) { WriteBytes(p, Flipped(Flipped(Good, StoreJournal::MagicSize + 3), Good.size() - 6)); },
     "is damaged (52 bad bytes in 2 places, the first at byte 8 of 86); kept the 1 good settings", Aside::Copied,
     (StoreSnapshot{{"level", StoredValue::Int(12)}})},
    // One bit off the magic, with whole records after it: a damaged store, not another file.
    {"FlippedBitInTheMagic", [](const std::string& p) { WriteBytes(p, Flipped(Good, 3)); },
     "is damaged (8 bad bytes in 1 place, the first at byte 0 of 86); kept the 3 good settings", Aside::Copied,
     AllThree},
    // A crash mid-append leaves a prefix of the last record: not damage.
    {"TruncatedTail", [](const std::string& p) { WriteBytes(p, Good.substr(0, Good.size() - 3)); },
     "ended in an incomplete write (23 bytes at byte 60,", Aside::None, FirstTwo},
    {"CutInsideTheLastHeader", [](const std::string& p) { WriteBytes(p, Good + Middle.substr(0, 5)); },
     "ended in an incomplete write (5 bytes at byte 86,", Aside::None, AllThree},
    {"ZerosAfterTheLastRecord", [](const std::string& p) { WriteBytes(p, Good + std::string(512, '\0')); },
     "ended in an incomplete write (512 bytes at byte 86,", Aside::None, AllThree},
    {"EmptyFile", [](const std::string& p) { WriteBytes(p, ""); }, "is empty; starting from defaults", Aside::None,
     Defaults},
    {"CutInsideTheMagic", [](const std::string& p) { WriteBytes(p, "PFST"); }, "is empty; starting from defaults",
     Aside::None, Defaults},
};

class StoreRecoveryTest : public testing::TestWithParam<Damage> {};

TEST_P(StoreRecoveryTest, RecoversWithoutLosingThePlayersData) {
    const Damage& damage = GetParam();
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
        if (damage.aside != Aside::None) {
            const std::string says = damage.aside == Aside::Moved
                                         ? "moved it to " + aside + " and started from defaults"
                                         : "the damaged file is copied to " + aside;
            EXPECT_NE(line->find(says), std::string::npos) << *line;
            EXPECT_EQ(ReadFileBytes(aside), before) << "the damaged file is kept as it was";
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

TEST(StoreRecoveryTest, ADamagedFileThatCannotBeCopiedKeepsItsGoodPartInMemory) {
    auto journal = std::make_shared<FakeJournal>();
    journal->exists = true;
    journal->bytes = Flipped(Good, Good.size() - 6);
    journal->failCopyAside = true;
    LogCapture log;
    SettingsStore store;
    EXPECT_FALSE(store.Open(std::make_unique<FakeStoreMedium>(journal)));
    EXPECT_TRUE(log.Contains("settings: fake/settings.store is damaged (26 bad bytes in 1 place, the first at byte 60 "
                             "of 86) and could not be copied aside (fake failure); kept the 2 good settings, in "
                             "memory only"));
    EXPECT_EQ(Snapshot(store), FirstTwo);
    EXPECT_EQ(journal->appends + journal->replaces, 0) << "the damaged journal is left untouched";
}

// Only a regular file that fails to parse is ever moved aside. Whatever else stands at the path
// (a device such as /dev/null, a pipe, a folder, a file it may not read) stays exactly as it
// was, and the session keeps its settings in memory.
struct Foreign {
    const char* name;
    std::function<bool(const std::string& path)> make;  // false: cannot be made here
    const char* reason;
};

void PrintTo(const Foreign& foreign, std::ostream* out) { *out << foreign.name; }

const Foreign Foreigns[] = {
    {"Folder",
     [](const std::string& p) {
         fs::create_directory(p);
         WriteBytes(p + "/inside", "kept");
         return true;
     },
     "it is a folder, not a file"},
    {"Pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, "it is not a regular file"},
    // The same device as /dev/null, made in the test's folder so that a fault cannot harm the real one.
    {"NullDevice", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
     "it is not a regular file"},
    {"LinkToAPipe",
     [](const std::string& p) {
         return ::mkfifo((p + ".pipe").c_str(), 0644) == 0 && ::symlink((p + ".pipe").c_str(), p.c_str()) == 0;
     },
     "it is not a regular file"},
    {"FileThatCannotBeRead",
     [](const std::string& p) {
         WriteBytes(p, Good);
         fs::permissions(p, fs::perms::none);
         return ::geteuid() != 0;  // root reads any file
     },
     "Permission denied"},
};

class StoreForeignPathTest : public testing::TestWithParam<Foreign> {};

TEST_P(StoreForeignPathTest, IsLeftWhereItIs) {
    const Foreign& foreign = GetParam();
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    if (!foreign.make(path)) GTEST_SKIP() << "cannot make this here";
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);

    LogCapture log;
    {
        SettingsStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_FALSE(store.HoldsFile());
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"settings: cannot use " + path + " (" + foreign.reason +
                                                        "); left it as it is, settings are kept in memory only "
                                                        "this session"});
        store.SetInt("volume", 3);
        EXPECT_EQ(store.GetInt("volume"), 3);
    }
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"settings.store"};
    if (std::string(foreign.name) == "LinkToAPipe") expected.push_back("settings.store.pipe");
    EXPECT_EQ(names, expected) << "nothing is moved aside, locked or created beside it";
    if (fs::is_directory(path)) {
        EXPECT_EQ(ReadFileBytes(path + "/inside"), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, StoreForeignPathTest, testing::ValuesIn(Foreigns),
                         [](const testing::TestParamInfo<Foreign>& info) { return std::string(info.param.name); });

// A save the player may read but not write (mode 0444, another owner's) is loaded and left.
TEST(StoreRecoveryTest, AReadOnlyJournalIsLoadedAndLeftAsItIs) {
    auto journal = std::make_shared<FakeJournal>();
    journal->exists = true;
    journal->bytes = Good;
    journal->loadAs = StoreMedium::LoadResult::ReadOnly;
    LogCapture log;
    {
        SettingsStore store;
        EXPECT_FALSE(store.Open(std::make_unique<FakeStoreMedium>(journal)));
        EXPECT_TRUE(store.HoldsFile());
        EXPECT_EQ(Snapshot(store), AllThree);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"settings: cannot write fake/settings.store (fake failure); "
                                                        "loaded 3 keys and left it as it is, changes are kept in "
                                                        "memory only this session"});
        store.SetInt("level", 13);
        EXPECT_EQ(store.GetInt("level"), 13);
    }
    EXPECT_EQ(journal->bytes, Good);
    EXPECT_EQ(journal->appends + journal->replaces, 0);
    EXPECT_TRUE(journal->movedAside.empty());
}

TEST(StoreRecoveryTest, AFileWithoutWritePermissionIsLoadedAndLeftAsItIs) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any file";
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    WriteBytes(path, Good);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    LogCapture log;
    {
        SettingsStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_EQ(Snapshot(store), AllThree);
        EXPECT_TRUE(log.Contains("settings: cannot write " + path + " (Permission denied); loaded 3 keys"));
        store.SetInt("level", 0);
    }
    EXPECT_EQ(ReadFileBytes(path), Good);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// A second process on the same save (a bot while the game is open) reads it but never writes
// it, so neither loses the other's progress. flock locks conflict between two opens in one
// process as they do between processes.
TEST(StoreRecoveryTest, ASecondStoreOnTheSameFileReadsItButNeverWritesIt) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    SettingsStore first;
    ASSERT_TRUE(first.Open(path));
    first.SetFloat("Money", 500.f);
    {
        LogCapture log;
        SettingsStore second;
        EXPECT_FALSE(second.Open(path));
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_TRUE(log.Contains("settings: cannot write " + path + " (another process holds it); loaded 1 keys"));
        EXPECT_EQ(second.GetFloat("Money"), 500.f);
        second.SetFloat("Money", 1000.f);
        second.SetInt("second", 1);
    }
    first.SetFloat("Money", 700.f);
    first.Close();
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path)) << "the lock went with the first store";
    EXPECT_EQ(Snapshot(reopened), (StoreSnapshot{{"Money", StoredValue::Float(700.f)}}));
}

// A store reached through a symbolic link writes through it: the link stays a link.
TEST(StoreRecoveryTest, ALinkedStoreStaysALinkThroughCompaction) {
    StoreTestFolder folder;
    fs::create_directory(folder / "real");
    std::string target = folder / "real/settings.store";
    std::string link = folder / "settings.store";
    WriteBytes(target, Good);
    fs::create_symlink(target, link);
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(link));
        for (int n = 0; n < 5000; ++n) store.SetInt("level", n);  // grows past the compaction size
        store.SetInt("level", 12);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(target));
    EXPECT_EQ(Snapshot(reopened), AllThree);
    EXPECT_LT(fs::file_size(target), 200u) << "compacted";
}

}  // namespace
}  // namespace eng::test
