// The settings store's everyday behaviour: values of every kind survive a restart however the
// last session ended, reads fall back as documented, compaction keeps every value, and the
// default location follows the environment.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "StoreTestFolder.h"
#include "StoredValue.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/StoreJournal.h"
#include "tests/support/HeapCount.h"

namespace eng::test {
namespace {

using Kind = SettingsStore::Kind;

// Awkward keys and values of every kind: the journal must carry each byte for byte.
StoreSnapshot AwkwardSettings() {
    StoreSnapshot s;
    s["volume"] = StoredValue::Float(0.1f);
    s["int.max"] = StoredValue::Int(std::numeric_limits<int32_t>::max());
    s["int.min"] = StoredValue::Int(std::numeric_limits<int32_t>::min());
    s["int.minus"] = StoredValue::Int(-1);
    s["float.negzero"] = StoredValue::Float(-0.0f);
    s["float.denormal"] = StoredValue::Float(std::numeric_limits<float>::denorm_min());
    s["float.inf"] = StoredValue::Float(-std::numeric_limits<float>::infinity());
    // A NaN is not equal to itself under ==, so the whole-snapshot comparisons that use this map
    // can hold only if StoredValue's equality looks past plain float comparison.
    s["float.nan"] = StoredValue::Float(std::bit_cast<float>(0x7FC12345u));
    s["float.third"] = StoredValue::Float(1.0f / 3.0f);
    s[""] = StoredValue::String("the empty key");
    s["line\nbreak"] = StoredValue::String("value\nwith\nlines");
    s["k=v with spaces "] = StoredValue::String(" = ");
    s["\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBC\xD0\xBA\xD0\xBE\xD1\x81\xD1\x82\xD1\x8C"] = StoredValue::String("\xE2\x99\xAA");
    // The explicit lengths 7 and 9 count the embedded nul. Without them the std::string
    // constructor would stop at it and store the key and the value as plain "nul".
    s[std::string("nul\0key", 7)] = StoredValue::String(std::string("nul\0value", 9));
    s["string.empty"] = StoredValue::String("");
    s[std::string(3000, 'k')] = StoredValue::Int(3000);  // larger than the stack buffer
    // 70000 bytes is more than a 16-bit length can express (65535), so a journal format with too
    // narrow a length field would show up here.
    s["string.long"] = StoredValue::String(std::string(70000, 'v'));
    // The map now holds 17 keys, two of them non-finite floats; EveryKindSurvives checks both
    // numbers in the log, so adding an entry here means updating them there.
    return s;
}

void WriteAll(SettingsStore& store, const StoreSnapshot& settings) {
    for (const auto& [key, value] : settings) Apply(store, key, value);
}

// How the first session ends: Close calls Close() explicitly, Destroy leaves it to the destructor,
// and Killed copies the journal while the store is still open, so that no closing step can have
// touched the copy.
enum class SessionEnd { Close, Destroy, Killed };

class SettingsStoreRestartTest : public testing::TestWithParam<SessionEnd> {};

TEST_P(SettingsStoreRestartTest, EveryKindSurvives) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    std::string killedPath = folder / "killed.store";
    StoreSnapshot settings = AwkwardSettings();
    {
        // The inner scope destroys this store before the second one opens the path. In the Destroy
        // case that is the only thing that ends the session.
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        WriteAll(store, settings);
        EXPECT_EQ(Snapshot(store), settings);  // visible at once
        // What a killed process leaves behind: the journal as it is, with no Close.
        if (GetParam() == SessionEnd::Killed) WriteFileBytes(killedPath, ReadFileBytes(path));
        if (GetParam() == SessionEnd::Close) store.Close();
    }
    // Capturing starts after the first store is gone, so the counts below cover only what
    // reopening logs.
    LogCapture log;
    SettingsStore reopened;
    // In the Killed case the original file has been through the destructor by now, so the copy
    // taken earlier is the one to open.
    ASSERT_TRUE(reopened.Open(GetParam() == SessionEnd::Killed ? killedPath : path));
    EXPECT_EQ(Snapshot(reopened), settings);
    EXPECT_EQ(log.Count("settings: "), 2u) << "only the 'loaded' line and the one on NaN and infinity are expected";
    // The first name follows key order: "float.inf" sorts before "float.nan", while the denormal
    // and the negative zero are finite and not counted.
    EXPECT_TRUE(log.Contains("holds 2 settings that are not a finite number (the first is \"float.inf\")"));
    EXPECT_TRUE(log.Contains("loaded 17 keys"));
}

INSTANTIATE_TEST_SUITE_P(SessionEnds, SettingsStoreRestartTest,
                         testing::Values(SessionEnd::Close, SessionEnd::Destroy, SessionEnd::Killed),
                         [](const testing::TestParamInfo<SessionEnd>& info) {
                             // GoogleTest builds the test's name from this text, so it must be
                             // unique, not empty, and made of letters, digits and underscores.
                             switch (info.param) {
                                 case SessionEnd::Close: return "Close";
                                 case SessionEnd::Destroy: return "Destroy";
                                 case SessionEnd::Killed: return "Killed";
                             }
                             return "";
                         });

// Room made for keys not set yet: their first writes allocate nothing, on a file as in memory,
// and read back as any write does; once the room is used up a new key allocates again.
TEST(SettingsStoreTest, ReservedKeysAreFirstWrittenWithoutAllocating) {
    StoreTestFolder folder;
    const std::string path = folder / "reserved.store";
    for (const bool onFile : {false, true}) {
        SettingsStore store;
        // ASSERT_TRUE expands to an if with its own else, so the else on the next line still pairs
        // with onFile.
        if (onFile) ASSERT_TRUE(store.Open(path));
        else store.OpenInMemory();
        store.ReserveKeys(3);
        // The count starts after ReserveKeys, whose own allocations are therefore left out.
        const uint64_t before = HeapAllocations();
        // This key has 19 characters and the next has 26, too long for the small-string buffer of
        // common standard libraries, so the reserved room has to cover the key text as well as the
        // entries.
        store.SetInt("IsBought3ComputerUI", 1);
        store.SetFloat("NeedMoneyCountUpgradeSpeed", 150.0f);
        store.SetInt("a", 2);
        EXPECT_EQ(HeapAllocations() - before, 0u) << (onFile ? "file" : "memory");
        // This is the fourth key against a reservation of three. The count up to here was zero, so
        // whatever the next check sees comes from this one write.
        store.SetInt("one.more", 3);
        EXPECT_GT(HeapAllocations() - before, 0u) << "the room is used up";
        EXPECT_EQ(store.GetInt("IsBought3ComputerUI"), 1);
        EXPECT_EQ(store.GetFloat("NeedMoneyCountUpgradeSpeed"), 150.0f);
        EXPECT_EQ(store.GetInt("a"), 2);
        EXPECT_EQ(store.KeyCount(), 4u);
        if (!onFile) continue;
        store.Close();
        SettingsStore again;
        ASSERT_TRUE(again.Open(path));
        EXPECT_EQ(again.GetInt("IsBought3ComputerUI"), 1);
        EXPECT_EQ(again.GetFloat("NeedMoneyCountUpgradeSpeed"), 150.0f);
        EXPECT_EQ(again.GetInt("one.more"), 3);
    }
}

TEST(SettingsStoreTest, AbsentKeysAndOtherKindsGiveTheFallback) {
    SettingsStore store;
    store.OpenInMemory();
    store.SetInt("int", 7);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "text");

    EXPECT_FALSE(store.HasKey("absent"));
    // With no fallback given, an absent key reads as 0, and as an empty string for GetString
    // below.
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.GetFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");

    EXPECT_TRUE(store.HasKey("float"));
    // Numbers are not formatted as text and, below, text is not parsed as a number: a mismatch
    // between string and number gives the fallback.
    EXPECT_EQ(store.GetString("int", "fb"), "fb");
    EXPECT_EQ(store.GetString("float", "fb"), "fb");
    EXPECT_EQ(store.GetFloat("string", 9.f), 9.f);
    EXPECT_EQ(store.GetInt("string", 9), 9);
    EXPECT_EQ(store.GetInt("int", -3), 7);
    EXPECT_EQ(store.GetFloat("float"), 2.5f);
    EXPECT_EQ(store.GetString("string"), "text");
}

// A number stored as the other number kind (an older build wrote Money as an int) reads as
// its value, so the first change writes the same amount back instead of 0; NaN and infinity
// read as absent.
TEST(SettingsStoreTest, NumbersOfTheOtherKindAreConverted) {
    constexpr float Inf = std::numeric_limits<float>::infinity();
    // One stored value and what both number getters must return for it. The fallback of -7 is no
    // case's real value, so a result of -7 means the value read as absent.
    struct Case {
        const char* name;
        StoredValue stored;
        int32_t asInt;   // GetInt(key, -7)
        float asFloat;   // GetFloat(key, -7)
    };
    // Out-of-range floats clamp: 3e9 reads as 2147483647. Halves round away from zero, so 2.5
    // gives 3 and -2.5 gives -3. The largest int reads as 2147483648.f because a float's 24-bit
    // significand cannot hold 2147483647.
    const Case cases[] = {
        {"int", StoredValue::Int(500), 500, 500.f},
        {"negative int", StoredValue::Int(-12), -12, -12.f},
        {"largest int", StoredValue::Int(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max(),
         2147483648.f},
        {"whole float", StoredValue::Float(500.f), 500, 500.f},
        {"half rounds away from zero", StoredValue::Float(2.5f), 3, 2.5f},
        {"negative half", StoredValue::Float(-2.5f), -3, -2.5f},
        {"float above int32", StoredValue::Float(3e9f), std::numeric_limits<int32_t>::max(), 3e9f},
        {"float below int32", StoredValue::Float(-3e9f), std::numeric_limits<int32_t>::min(), -3e9f},
        {"NaN", StoredValue::Float(std::numeric_limits<float>::quiet_NaN()), -7, -7.f},
        {"infinity", StoredValue::Float(Inf), -7, -7.f},
        {"minus infinity", StoredValue::Float(-Inf), -7, -7.f},
        {"string", StoredValue::String("500"), -7, -7.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps one case's value from being read by the next.
        SettingsStore store;
        store.OpenInMemory();
        Apply(store, "Money", c.stored);
        EXPECT_EQ(store.GetInt("Money", -7), c.asInt);
        EXPECT_EQ(store.GetFloat("Money", -7.f), c.asFloat);
    }
}

TEST(SettingsStoreTest, AMoneyStoredAsAnIntSurvivesTheFirstChange) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("Money", 500);
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    // The stored int 500 must read as 500.f, giving 520. If the other kind read as absent, the sum
    // would be 0 + 20 and the saved amount would be lost.
    store.SetFloat("Money", store.GetFloat("Money") + 20.f);
    EXPECT_EQ(store.GetFloat("Money"), 520.f);
}

TEST(SettingsStoreTest, ANonFiniteValueReadsAsAbsentWithOneLineAndCanBeSetAgain) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        // Setting a non-finite value is accepted, and the line about it is expected when the file
        // is next opened. "Money" is written first, but the line names "CurrentMoney", which sorts
        // before it.
        store.SetFloat("Money", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("CurrentMoney", std::numeric_limits<float>::infinity());
        store.SetFloat("Volume", 0.5f);
    }
    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(log.Count("not a finite number"), 1u) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("holds 2 settings that are not a finite number (the first is \"CurrentMoney\"); they "
                             "read as absent until set again"));
    EXPECT_EQ(store.GetFloat("Money", 0.f), 0.f);
    EXPECT_EQ(store.GetFloat("CurrentMoney", 0.f), 0.f);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
    // NaN + 100 would still be NaN. Because the read gives 0, the sum is 100 and the key becomes
    // usable again.
    store.SetFloat("Money", store.GetFloat("Money") + 100.f);
    EXPECT_EQ(store.GetFloat("Money"), 100.f);
}

TEST(SettingsStoreTest, ANewKindReplacesTheOldOneAcrossARestart) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        // Both keys change kind, one from string to int and the other from float to string, so
        // after the restart the later record must win whatever kind the earlier one had.
        store.SetString("best", "none yet");
        store.SetInt("best", 120);
        store.SetFloat("speed", 1.f);
        store.SetString("speed", "fast");
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("best"), 120);
    EXPECT_EQ(store.GetString("best", "fb"), "fb");
    EXPECT_EQ(store.GetString("speed"), "fast");
    EXPECT_EQ(store.GetFloat("speed", -1.f), -1.f);
}

TEST(SettingsStoreTest, ForEachVisitsKeysInOrder) {
    SettingsStore store;
    store.OpenInMemory();
    store.SetInt("b", 2);
    store.SetString("c", "three");
    store.SetFloat("a", 1.f);
    std::vector<std::string> keys;
    std::vector<Kind> kinds;
    // The callback receives an int, a float and a text argument for every key, and kind says which
    // one applies. The key arrives as a view, so the test copies it into a std::string.
    store.ForEach([&](std::string_view key, Kind kind, int32_t, float, std::string_view) {
        keys.emplace_back(key);
        kinds.push_back(kind);
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Float, Kind::Int, Kind::String}));
}

TEST(SettingsStoreTest, OneRecordPerChangeAndNoneForTheSameValue) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    // The size is read from the file system while the store is open, so it shows records that have
    // already reached the file, not ones waiting for Close.
    auto size = [&] { return std::filesystem::file_size(path); };
    std::uintmax_t empty = size();
    EXPECT_EQ(empty, StoreJournal::MagicSize);

    store.SetFloat("volume", 0.5f);
    std::uintmax_t one = size();
    // The arguments are the key's length (6 for "volume"), the kind, and the length of the string
    // value, which is 0 for numbers.
    EXPECT_EQ(one - empty, StoreJournal::RecordSize(6, Kind::Float, 0));
    store.SetFloat("volume", 0.5f);
    // The first write of 0 needs a record even though an absent key also reads as 0. Of the five
    // calls from the repeated volume on, only this one and the first "name" may add to the file.
    store.SetInt("muted", 0);
    store.SetInt("muted", 0);
    store.SetString("name", "abc");
    store.SetString("name", "abc");
    EXPECT_EQ(size() - one, StoreJournal::RecordSize(5, Kind::Int, 0) + StoreJournal::RecordSize(4, Kind::String, 3));
    store.SetFloat("volume", -0.0f);
    store.SetFloat("volume", 0.0f);  // a different float, though -0 == 0
    store.Close();
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    // Comparing bits tells 0.0f (all zero) from -0.0f (sign bit set), which == cannot. The
    // fallback of 1.f makes a missing key fail too.
    EXPECT_EQ(std::bit_cast<uint32_t>(reopened.GetFloat("volume", 1.f)), 0u);
}

TEST(SettingsStoreTest, CompactionKeepsEveryValueAndBoundsTheFile) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    StoreSnapshot expected;
    std::uintmax_t largest = 0;
    std::uintmax_t written = 0;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        for (int round = 0; round < 4000; ++round) {
            // 4000 rounds over 20 keys write each key 200 times. As 20 and 3 share no factor,
            // every key also switches between string and float along the way.
            std::string key = "slider." + std::to_string(round % 20);
            StoredValue value = round % 3 == 0 ? StoredValue::String(std::string(static_cast<std::size_t>(round % 50), 'x'))
                                               : StoredValue::Float(static_cast<float>(round) * 0.25f);
            Apply(store, key, value);
            expected[key] = value;
            // Adds up the records an uncompacted journal would hold, to show below that the test
            // wrote enough to force compaction.
            written += StoreJournal::RecordSize(key.size(), value.kind, value.s.size());
            // Sampled after every write, since a size taken only at the end would miss a journal
            // that grew large and then shrank at Close.
            largest = std::max(largest, std::filesystem::file_size(path));
        }
        EXPECT_EQ(Snapshot(store), expected);
    }
    EXPECT_GT(written, 2 * SettingsStore::CompactMinBytes);
    EXPECT_LE(largest, SettingsStore::CompactMinBytes + 1024) << "the journal was never compacted";

    // The smallest possible journal is the magic plus one record for each of the 20 keys, so an
    // exact match proves that no superseded record remains.
    std::uintmax_t compact = StoreJournal::MagicSize;
    for (const auto& [key, value] : expected) compact += StoreJournal::RecordSize(key.size(), value.kind, value.s.size());
    EXPECT_EQ(std::filesystem::file_size(path), compact) << "Close leaves a compact copy";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(Snapshot(reopened), expected);
}

TEST(SettingsStoreTest, OpenCompactsAJournalThatGrewLarge) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    // Builds the file by hand, because a store writing these 10000 records could compact along the
    // way and leave nothing large to open.
    std::string journal(StoreJournal::Magic, StoreJournal::MagicSize);
    char record[64];
    for (int n = 0; n < 10000; ++n) {
        StoreJournal::Record r{"music", Kind::Int, n, 0.f, {}};
        StoreJournal::EncodeRecord(record, r);
        // Appends only the bytes the record takes, not the whole 64-byte buffer, since padding
        // would corrupt the journal.
        journal.append(record, StoreJournal::RecordSize(5, Kind::Int, 0));
    }
    WriteFileBytes(path, journal);
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("music"), 9999);
    // The store is still open here, so the shrinking is Open's work and not Close's. Of the 10000
    // records only the last, 9999, is left.
    EXPECT_EQ(std::filesystem::file_size(path), StoreJournal::MagicSize + StoreJournal::RecordSize(5, Kind::Int, 0));
}

TEST(SettingsStoreTest, OpenMakesTheFolders) {
    StoreTestFolder folder;
    std::string path = folder / "a/b/c/settings.store";
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.Path(), path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(SettingsStoreTest, AnUnusablePlaceFallsBackToMemory) {
    StoreTestFolder folder;
    // A regular file stands where the path needs a folder. Unlike a read-only folder, this makes
    // opening fail even when the tests run as root.
    WriteFileBytes(folder / "file", "not a folder");
    std::string path = folder / "file/settings.store";
    LogCapture log;
    SettingsStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(log.Contains("settings: cannot keep settings at " + path));
    EXPECT_TRUE(log.Contains("kept in memory only"));
    EXPECT_FALSE(store.IsPersistent());
    // Open returned false, yet the store must go on taking writes and answering reads for the
    // session.
    store.SetInt("still", 1);
    EXPECT_EQ(store.GetInt("still"), 1);
    EXPECT_EQ(ReadFileBytes(folder / "file"), "not a folder");
}

TEST(SettingsStoreTest, InMemoryStoreKeepsNothingAndCloseEmptiesIt) {
    SettingsStore store;
    store.OpenInMemory();
    EXPECT_TRUE(store.Path().empty());
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("a", 1);
    EXPECT_EQ(store.KeyCount(), 1u);
    store.Close();
    // A second Close must do no harm, and reading after it is allowed and finds nothing.
    store.Close();
    EXPECT_FALSE(store.HasKey("a"));
}

// Sets one environment variable (or removes it when value is null) for the test's length.
class ScopedEnv {
public:
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // stay valid after setenv or unsetenv. The name is kept as a bare pointer and must outlive the
    // object, as the literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set, which the destructor restores by unsetting it; a
    // variable that was set to an empty string is put back as such.
    std::optional<std::string> old_;
};

TEST(DefaultSettingsPathTest, FollowsTheEnvironment) {
    struct Case {
        const char* settings;
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // PAPERFALL_SETTINGS wins and is used as given, even when relative, but an empty one counts as
    // unset. XDG_DATA_HOME counts only when absolute, then HOME is used, and with none of them the
    // path is relative to the working directory.
    const Case cases[] = {
        {"/custom/place.store", "/xdg", "/home/p", "/custom/place.store"},
        {"relative.store", nullptr, "/home/p", "relative.store"},
        {"", "/xdg", "/home/p", "/xdg/paperfall/settings.store"},
        {nullptr, "/xdg", "/home/p", "/xdg/paperfall/settings.store"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/paperfall/settings.store"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/paperfall/settings.store"},
        {nullptr, nullptr, nullptr, "paperfall/settings.store"},
    };
    for (const Case& c : cases) {
        // The three guards are destroyed at the end of each pass, so one case's variables cannot
        // leak into the next or into other tests.
        ScopedEnv settings("PAPERFALL_SETTINGS", c.settings);
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultSettingsPath(), c.expected)
            << "PAPERFALL_SETTINGS=" << (c.settings ? c.settings : "(unset)")
            << " XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)");
    }
}

}  // namespace
}  // namespace eng::test
