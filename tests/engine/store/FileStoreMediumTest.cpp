// The store's file cannot be tricked: a link planted beside it is never followed, a replace
// keeps the store's mode and owner, the lock is the journal's own (a hard link or a stale lock
// file cannot get round it), and a file that is no store at all is left untouched with nothing
// written beside it.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "StoreTestFolder.h"
#include "StoredValue.h"
#include "engine/core/Log.h"
#include "engine/store/FileStoreMedium.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/StoreJournal.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// A store holding level 12, whose journal is longer than its compact copy, so that the next
// Close replaces the file.
void MakeStore(const std::string& path) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("level", 11);
    store.SetInt("level", 12);
    store.Close();
}

// A store damaged in its last record: opening it keeps a copy aside and replaces the file.
void MakeDamagedStore(const std::string& path) {
    MakeStore(path);
    std::string bytes = ReadFileBytes(path);
    bytes[bytes.size() - 6] = static_cast<char>(bytes[bytes.size() - 6] ^ 0x10);
    WriteFileBytes(path, bytes);
}

// Writes to an open store so that its Close must replace the file.
void WriteTwice(SettingsStore& store, const char* key) {
    store.SetInt(key, 1);
    store.SetInt(key, 2);
}

// --- links planted beside the store -------------------------------------------------------

struct Planted {
    const char* name;       // beside settings.store
    bool removedAtOpen;     // a temporary file a killed replace could have left
};

void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.name; }

const Planted PlantedLinks[] = {
    {"settings.store.tmp", false},         // the name every replace once used
    {"settings.store.tmp-AbC123", true},   // one of the names replaces use now
    {"settings.store.corrupt-1", false},   // where a damaged copy would go
};

class PlantedLinkTest : public testing::TestWithParam<Planted> {};

// A link at settings.store.tmp once had its target overwritten with the journal, and the
// store became a link to that target.
TEST_P(PlantedLinkTest, IsNeverFollowed) {
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    const std::string victim = folder / "victim";
    const std::string link = folder / GetParam().name;
    WriteFileBytes(victim, "someone else's file");
    // Damaged, so that the store also keeps a copy aside.
    MakeDamagedStore(path);
    fs::create_symlink(victim, link);
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(fs::is_symlink(link), !GetParam().removedAtOpen);
        WriteTwice(store, "volume");
        for (int n = 0; n < 5000; ++n) store.SetInt("level", n);  // compacts along the way
        store.SetInt("level", 12);
    }
    EXPECT_EQ(ReadFileBytes(victim), "someone else's file");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::is_symlink(link), !GetParam().removedAtOpen);
    // The damaged copy takes the next free name, a link's name included.
    const bool linkAtFirstCopy = std::string(GetParam().name) == "settings.store.corrupt-1";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path + (linkAtFirstCopy ? ".corrupt-2" : ".corrupt-1"))));
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("level"), 12);
    EXPECT_EQ(reopened.GetInt("volume"), 2);
}

INSTANTIATE_TEST_SUITE_P(Names, PlantedLinkTest, testing::ValuesIn(PlantedLinks),
                         [](const testing::TestParamInfo<Planted>& info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// A replace killed before its rename leaves its temporary file; the next open that takes the
// lock sweeps those, and only those.
TEST(FileStoreMediumTest, TemporaryFilesAKilledReplaceLeftAreRemovedAtTheNextOpen) {
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    MakeStore(path);
    for (const char* name : {"settings.store.tmp-x1Y2z3", "settings.store.tmp-000000"})
        WriteFileBytes(folder / name, "half a journal");
    for (const char* name : {"settings.store.tmp-short", "settings.store.tmp", "other.store.tmp-x1Y2z3"})
        WriteFileBytes(folder / name, "not ours to remove");
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"other.store.tmp-x1Y2z3", "settings.store",
                                                                  "settings.store.tmp", "settings.store.tmp-short"}));
        WriteTwice(store, "volume");
    }
    EXPECT_EQ(Names(folder.Path()).size(), 4u) << "a replace leaves no temporary file behind";
}

// --- mode and owner --------------------------------------------------------------------------

class StoreModeTest : public testing::TestWithParam<mode_t> {};

// A 0600 store became 0644 at its first compaction.
TEST_P(StoreModeTest, IsKeptAcrossAReplace) {
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    MakeStore(path);
    ASSERT_EQ(::chmod(path.c_str(), GetParam()), 0);
    const ino_t before = StatOf(path).st_ino;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        WriteTwice(store, "volume");
    }
    const struct stat after = StatOf(path);
    EXPECT_NE(after.st_ino, before) << "the store was replaced";
    EXPECT_EQ(after.st_mode & 07777, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, StoreModeTest, testing::Values(0600, 0640, 0660, 0664));

// A damaged store's copy aside is as private as the store.
TEST(FileStoreMediumTest, ADamagedStoresCopyKeepsItsMode) {
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    MakeDamagedStore(path);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(StatOf(path + ".corrupt-1").st_mode & 0777, 0600u);
    EXPECT_EQ(StatOf(path).st_mode & 0777, 0600u);
}

// Runs fn in a child process as the given user; its exit code (fn's result) comes back.
template <class Fn>
int RunAs(uid_t uid, Fn&& fn) {
    pid_t pid = ::fork();
    if (pid == 0) {
        const bool ok = ::setgid(uid) == 0 && ::setuid(uid) == 0 && fn();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr uid_t Player = 4321;   // owns the store
constexpr uid_t Other = 5678;    // may write it, but not own it

// After one run as root the player's store was root-owned, and every later run as the player
// kept nothing.
TEST(FileStoreMediumTest, AReplaceByRootKeepsTheStoresOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    StoreTestFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    const std::string path = folder / "settings.store";
    MakeStore(path);
    ASSERT_EQ(::chown(path.c_str(), Player, Player), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        WriteTwice(store, "volume");
    }
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, Player);
    EXPECT_EQ(after.st_gid, Player);
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    // And the player's next run writes it.
    EXPECT_EQ(RunAs(Player,
                    [&] {
                        SettingsStore store;
                        if (!store.Open(path) || !store.IsPersistent()) return false;
                        store.SetInt("level", 13);
                        return true;
                    }),
              0);
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("level"), 13);
    EXPECT_EQ(reopened.GetInt("volume"), 2);
}

// A user who may write another's store but not give files away: the store is rewritten all
// the same, and the log says once that its owner changed.
TEST(FileStoreMediumTest, AnOwnerThatCannotBeKeptIsSaidInOneLine) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a store of another user's";
    StoreTestFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    const std::string path = folder / "settings.store";
    MakeStore(path);
    ASSERT_EQ(::chown(path.c_str(), Player, Player), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    EXPECT_EQ(RunAs(Other,
                    [&] {
                        LogCapture log;
                        {
                            SettingsStore store;
                            if (!store.Open(path)) return false;
                            WriteTwice(store, "volume");
                            for (int n = 0; n < 5000; ++n) store.SetInt("level", n);  // replaces more than once
                        }
                        const std::string line = "settings: cannot keep the owner of " + path + " (user 4321, group "
                                                 "4321) across a rewrite (Operation not permitted); it now belongs "
                                                 "to user 5678, group 5678";
                        return log.Count("cannot keep the owner") == 1 && log.Contains(line);
                    }),
              0);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, Other);
    EXPECT_EQ(after.st_mode & 0777, 0666u) << "the mode is kept all the same";
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("level"), 4999);
}

// --- the lock --------------------------------------------------------------------------------

// Two hard-linked names for one store took two locks: both runs wrote, and the store kept
// 1000 instead of 1500. flock locks conflict between two opens in one process as they do
// between processes.
TEST(FileStoreMediumTest, AHardLinkToTheStoreIsTheSameStore) {
    for (bool firstByLink : {false, true}) {
        SCOPED_TRACE(firstByLink ? "the link opened first" : "the store opened first");
        StoreTestFolder folder;
        const std::string path = folder / "settings.store";
        const std::string link = folder / "second-name.store";
        MakeStore(path);
        ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
        {
            SettingsStore first;
            ASSERT_TRUE(first.Open(firstByLink ? link : path));
            first.SetFloat("Money", 500.f);
            {
                LogCapture log;
                SettingsStore second;
                EXPECT_FALSE(second.Open(firstByLink ? path : link));
                EXPECT_FALSE(second.IsPersistent());
                EXPECT_TRUE(log.Contains("(another process holds it); loaded 2 keys"))
                    << testing::PrintToString(log.Lines());
                second.SetFloat("Money", second.GetFloat("Money") + 500.f);
            }
            first.SetFloat("Money", first.GetFloat("Money") + 1000.f);
            EXPECT_EQ(StatOf(path).st_ino, StatOf(link).st_ino) << "appends only: one file under both names";
        }
        SettingsStore reopened;
        ASSERT_TRUE(reopened.Open(firstByLink ? link : path));
        EXPECT_EQ(reopened.GetFloat("Money"), 1500.f);
    }
}

// The lock moves with the journal to its new file at every replace: a store opened after a
// compaction is refused as one opened before it.
TEST(FileStoreMediumTest, TheLockFollowsTheJournalThroughAReplace) {
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    MakeStore(path);
    SettingsStore first;
    ASSERT_TRUE(first.Open(path));
    const ino_t before = StatOf(path).st_ino;
    // Written until the first compaction moves the journal into a new file (later ones could
    // take the freed inode back, so the writes stop there).
    int last = -1;
    for (int n = 0; n < 5000 && StatOf(path).st_ino == before; ++n) first.SetInt("level", last = n);
    ASSERT_NE(StatOf(path).st_ino, before) << "compacted into a new file";
    LogCapture log;
    SettingsStore second;
    EXPECT_FALSE(second.Open(path));
    EXPECT_TRUE(log.Contains("(another process holds it)"));
    EXPECT_EQ(second.GetInt("level"), last);
}

// A lock file an earlier version left (root's, after one sudo run) once made every later run
// skip the lock. The lock is the journal's own now: such a file is never opened, and a store
// at a new path makes none.
TEST(FileStoreMediumTest, NoLockFileIsUsedOrMade) {
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    // A folder where the lock file was: no one can open it for writing, root included.
    fs::create_directory(path + ".lock");
    SettingsStore first;
    ASSERT_TRUE(first.Open(path));
    first.SetInt("level", 3);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"settings.store", "settings.store.lock"}));
    SettingsStore second;
    EXPECT_FALSE(second.Open(path)) << "the first store holds the lock all the same";
    EXPECT_TRUE(fs::is_empty(path + ".lock"));

    StoreTestFolder fresh;
    SettingsStore made;
    ASSERT_TRUE(made.Open(fresh / "settings.store"));
    EXPECT_EQ(Names(fresh.Path()), std::vector<std::string>{"settings.store"});
}

// Two games started on a store that does not exist yet: only the first writes it.
TEST(FileStoreMediumTest, ANewStoreIsLockedFromTheStart) {
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    SettingsStore first;
    ASSERT_TRUE(first.Open(path));
    LogCapture log;
    SettingsStore second;
    EXPECT_FALSE(second.Open(path));
    EXPECT_TRUE(log.Contains("(another process holds it)"));
    second.SetInt("level", 9);
    first.SetInt("level", 2);
    first.Close();
    second.Close();
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("level"), 2);
}

// A link the player made at the store path to a file not made yet: the store takes the link's
// place, as a replace always did.
TEST(FileStoreMediumTest, ALinkToNothingAtTheStorePathBecomesTheStore) {
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    fs::create_symlink(folder / "not-yet", path);
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("level", 4);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("level"), 4);
}

// --- a file that is no store -----------------------------------------------------------------

struct ForeignFile {
    const char* name;
    std::string bytes;
    mode_t mode;
};

void PrintTo(const ForeignFile& file, std::ostream* out) { *out << file.name; }

const ForeignFile ForeignFiles[] = {
    {"ACopyOfASystemFile", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n", 0644},
    {"ANewerFormatsMagic", "PFSTORE9" + std::string(40, '\x01'), 0644},
    {"ShorterThanTheMagic", "{}\n", 0644},
    {"OneByte", "Q", 0644},
    {"ReadOnly", "#!/bin/sh\necho hello\n", 0444},
};

class ForeignFileTest : public testing::TestWithParam<ForeignFile> {};

// A copy of a system file was renamed to .corrupt-1 and replaced, with log, events and lock
// files written beside it.
TEST_P(ForeignFileTest, IsLeftUntouchedWithNothingBesideIt) {
    const ForeignFile& file = GetParam();
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    WriteFileBytes(path, file.bytes);
    ASSERT_EQ(::chmod(path.c_str(), file.mode), 0);
    const struct stat before = StatOf(path);
    LogCapture log;
    {
        SettingsStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_TRUE(store.FoundForeignFile());
        EXPECT_FALSE(store.HoldsFile());
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("level", 3);
        EXPECT_EQ(store.GetInt("level"), 3) << "kept in memory";
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"settings: " + path + " is not a settings store (it does not "
                                                    "begin as one); left it as it is and wrote nothing beside it"});
    EXPECT_EQ(ReadFileBytes(path), file.bytes);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"settings.store"});
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignFileTest, testing::ValuesIn(ForeignFiles),
                         [](const testing::TestParamInfo<ForeignFile>& info) { return std::string(info.param.name); });

// Moving a damaged journal aside never replaces an earlier damaged copy.
TEST(FileStoreMediumTest, ASecondMoveAsideDoesNotReplaceTheFirst) {
    StoreTestFolder folder;
    const std::string path = folder / "settings.store";
    const std::string magic(StoreJournal::Magic, StoreJournal::MagicSize);
    for (int n = 1; n <= 2; ++n) {
        WriteFileBytes(path, magic + "damaged " + std::to_string(n));
        FileStoreMedium medium(path);
        std::string bytes;
        ASSERT_EQ(medium.Load(bytes), StoreMedium::LoadResult::Loaded);
        std::string movedTo;
        ASSERT_TRUE(medium.MoveAside(movedTo)) << medium.LastError();
        EXPECT_EQ(movedTo, path + ".corrupt-" + std::to_string(n));
        EXPECT_FALSE(medium.Append("x", 1)) << "nothing is added to a journal moved aside";
        medium.Close();
    }
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), magic + "damaged 1");
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-2"), magic + "damaged 2");
}

}  // namespace
}  // namespace eng::test
