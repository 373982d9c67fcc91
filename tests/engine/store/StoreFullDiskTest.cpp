// A write that fails (a full disk, an I/O error, a write cut short) pauses saving: the changes
// stay in memory, nothing more is appended to a journal that may end in half a record, and
// the first retry that succeeds (every few seconds, and at every scene load) writes them all as
// one compact copy. A process killed once saving resumed keeps everything; one that closes
// with changes still unsaved says they are lost.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FakeStoreMedium.h"
#include "StoredValue.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/HeapCount.h"

namespace eng::test {
namespace {

using SaveState = SettingsStore::SaveState;

// What a new process would load from the journal as it stands (the store killed now).
StoreSnapshot Replayed(const FakeJournal& journal) {
    auto copy = std::make_shared<FakeJournal>();
    copy->exists = journal.exists;
    copy->bytes = journal.bytes;
    SettingsStore store;
    store.Open(std::make_unique<FakeStoreMedium>(copy));
    return Snapshot(store);
}

struct WriteFault {
    const char* name;
    Fault append;
    Fault replace;
    SaveState paused;        // once the append failed
    SaveState afterRetry;    // once a retry failed too
    const char* reason;      // in the log line
};

void PrintTo(const WriteFault& fault, std::ostream* out) { *out << fault.name; }

const WriteFault WriteFaults[] = {
    {"FullDisk", Fault::NoSpace, Fault::NoSpace, SaveState::PausedNoSpace, SaveState::PausedNoSpace,
     "No space left on device"},
    {"IoError", Fault::IoError, Fault::IoError, SaveState::PausedError, SaveState::PausedError, "fake failure"},
    // Half a record reaches the journal and stays there: a restart drops it as a torn tail.
    {"ShortWrites", Fault::ShortWrite, Fault::ShortWrite, SaveState::PausedNoSpace, SaveState::PausedNoSpace,
     "No space left on device"},
    // The notice follows the latest reason.
    {"FullDiskThenCommitError", Fault::NoSpace, Fault::IoError, SaveState::PausedNoSpace, SaveState::PausedError,
     "No space left on device"},
};

class StoreFullDiskTest : public testing::TestWithParam<WriteFault> {};

TEST_P(StoreFullDiskTest, SavingPausesAndResumesWithEveryChange) {
    const WriteFault& fault = GetParam();
    auto journal = std::make_shared<FakeJournal>();
    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(std::make_unique<FakeStoreMedium>(journal)));
    store.SetInt("Level", 2);
    store.SetFloat("Money", 100.f);
    const StoreSnapshot before = {{"Level", StoredValue::Int(2)}, {"Money", StoredValue::Float(100.f)}};

    journal->appendFault = fault.append;
    journal->replaceFault = fault.replace;
    testing::internal::CaptureStderr();
    store.SetInt("Level", 3);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    store.SetFloat("Money", 250.f);
    store.SetInt("Level", 4);
    EXPECT_EQ(store.GetSaveState(), fault.paused);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Level"), 4);
    EXPECT_EQ(journal->failedWrites, 1) << "nothing more is appended while saving is paused";
    const std::string pause = std::string("settings: cannot write to fake/settings.store (") + fault.reason +
                              "); saving is paused: changes are kept in memory and written as soon as a write "
                              "succeeds (tried every 2 s and at every level's end)";
    EXPECT_EQ(log.Count(pause), 1u) << testing::PrintToString(log.Lines());
    EXPECT_NE(stderrText.find(pause), std::string::npos) << stderrText;
    EXPECT_EQ(Replayed(*journal), before) << "killed now, the journal still holds the last saved state";

    // Retries come every RetrySeconds of the clock, and fail while the medium does.
    store.RetrySaving(0.5);
    EXPECT_EQ(journal->failedWrites, 1);
    store.RetrySaving(2.0);
    EXPECT_EQ(journal->failedWrites, 2);
    EXPECT_EQ(store.GetSaveState(), fault.afterRetry);
    EXPECT_EQ(log.Count("cannot write"), 1u) << "a failed retry adds no line";

    journal->appendFault = Fault::None;
    journal->replaceFault = Fault::None;
    store.RetrySaving(3.0);
    EXPECT_TRUE(store.SavingPaused()) << "the next retry is at 4 s";
    store.RetrySaving(4.0);
    EXPECT_EQ(store.GetSaveState(), SaveState::Saved);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("settings: saving resumed: wrote all 2 settings to fake/settings.store after 1 failed retry"));
    const StoreSnapshot after = {{"Level", StoredValue::Int(4)}, {"Money", StoredValue::Float(250.f)}};
    EXPECT_EQ(Replayed(*journal), after) << "killed now, nothing is lost";

    const int replaces = journal->replaces;
    const int appends = journal->appends;
    store.SetInt("Level", 5);
    EXPECT_EQ(journal->appends, appends + 1) << "appends resume after the compact copy";
    EXPECT_EQ(journal->replaces, replaces);
    EXPECT_TRUE(store.Close());
    EXPECT_EQ(Replayed(*journal).at("Level"), StoredValue::Int(5));
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFullDiskTest, testing::ValuesIn(WriteFaults),
                         [](const testing::TestParamInfo<WriteFault>& info) { return std::string(info.param.name); });

// A store that cannot be made at start for lack of space is made as soon as there is room; one
// that cannot be made for another reason (a read-only folder) stays in memory, as it says.
TEST(StoreFullDiskTest, AStoreThatCannotBeCreatedForLackOfSpaceIsCreatedLater) {
    for (const Fault fault : {Fault::NoSpace, Fault::IoError}) {
        SCOPED_TRACE(fault == Fault::NoSpace ? "no space" : "I/O error");
        auto journal = std::make_shared<FakeJournal>();
        journal->replaceFault = fault;
        LogCapture log;
        testing::internal::CaptureStderr();
        SettingsStore store;
        const bool opened = store.Open(std::make_unique<FakeStoreMedium>(journal));
        testing::internal::GetCapturedStderr();
        store.SetInt("Level", 3);
        journal->replaceFault = Fault::None;
        if (fault == Fault::IoError) {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(log.Contains("settings: cannot create fake/settings.store (fake failure); settings are kept "
                                     "in memory only this session"));
            EXPECT_EQ(store.GetSaveState(), SaveState::Saved) << "nothing to retry: no medium";
            EXPECT_FALSE(store.HoldsFile());
            EXPECT_TRUE(store.SaveNow());
            EXPECT_FALSE(journal->exists);
            continue;
        }
        EXPECT_TRUE(opened);
        EXPECT_EQ(store.GetSaveState(), SaveState::PausedNoSpace);
        EXPECT_TRUE(store.HoldsFile()) << "the log may go beside the store to be";
        EXPECT_TRUE(log.Contains("settings: cannot create fake/settings.store (No space left on device); saving is paused"));
        EXPECT_FALSE(journal->exists);
        EXPECT_TRUE(store.SaveNow());
        EXPECT_TRUE(journal->exists);
        EXPECT_EQ(Replayed(*journal), (StoreSnapshot{{"Level", StoredValue::Int(3)}}));
    }
}

TEST(StoreFullDiskTest, ChangesStillUnsavedAtCloseAreSaidToBeLost) {
    auto journal = std::make_shared<FakeJournal>();
    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(std::make_unique<FakeStoreMedium>(journal)));
    store.SetInt("kept", 1);
    journal->appendFault = Fault::NoSpace;
    journal->replaceFault = Fault::NoSpace;
    testing::internal::CaptureStderr();
    store.SetInt("lost", 2);
    EXPECT_FALSE(store.Close());
    const std::string stderrText = testing::internal::GetCapturedStderr();
    const char* lost = "settings: cannot save fake/settings.store at close (No space left on device); the changes "
                       "made since saving paused are lost";
    EXPECT_TRUE(log.Contains(lost));
    EXPECT_NE(stderrText.find(lost), std::string::npos) << stderrText;
    EXPECT_EQ(Replayed(*journal), (StoreSnapshot{{"kept", StoredValue::Int(1)}}));
    EXPECT_TRUE(store.Close()) << "closed already: nothing more is lost";
}

// Another writer changed the journal (a second tab of the web build): saving over it would lose
// that writer's progress, so nothing is retried and the session goes on in memory.
TEST(StoreFullDiskTest, AJournalChangedByAnotherWriterIsNeverWrittenOver) {
    auto journal = std::make_shared<FakeJournal>();
    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(std::make_unique<FakeStoreMedium>(journal)));
    store.SetInt("Level", 2);
    journal->appendFault = Fault::Conflict;
    store.SetInt("Level", 3);
    journal->appendFault = Fault::None;
    EXPECT_EQ(store.GetSaveState(), SaveState::Saved);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("settings: cannot write to fake/settings.store (changed by another writer); writing "
                             "over it would lose the other writer's changes, so this session's changes are kept "
                             "in memory only"));
    const std::string other = journal->bytes;
    store.RetrySaving(10.0);
    store.SetInt("Level", 4);
    EXPECT_TRUE(store.Close());
    EXPECT_EQ(journal->bytes, other);
    EXPECT_EQ(journal->failedWrites, 1);
}

// The retries of a paused store cost nothing per frame: no allocation while they fail, and
// writes of reserved or existing keys allocate nothing either.
TEST(StoreFullDiskTest, RetriesAllocateNothing) {
    auto journal = std::make_shared<FakeJournal>();
    SettingsStore store;
    store.ReserveKeys(2);   // "Money" and "NewKey"
    ASSERT_TRUE(store.Open(std::make_unique<FakeStoreMedium>(journal)));
    store.SetFloat("Money", 1.f);
    journal->appendFault = Fault::NoSpace;
    journal->replaceFault = Fault::NoSpace;
    testing::internal::CaptureStderr();
    store.SetFloat("Money", 2.f);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(store.SavingPaused());
    const int failed = journal->failedWrites;
    const uint64_t before = HeapAllocations();
    double clock = 0.0;
    for (int frame = 0; frame < 600; ++frame) {
        clock += 1.0 / 60.0;
        store.RetrySaving(clock);
        store.SetFloat("Money", static_cast<float>(frame));
    }
    store.SetInt("NewKey", 1);
    EXPECT_EQ(HeapAllocations() - before, 0u);
    EXPECT_GE(journal->failedWrites - failed, 4) << "ten seconds hold a retry every two";
    EXPECT_LE(journal->failedWrites - failed, 5);
}

// The engine retries for the game: at every scene load (a level's end) and every few seconds of
// its frame clock, whatever the scene does.
TEST(StoreFullDiskTest, TheEngineRetriesAtASceneLoadAndEveryFewSeconds) {
    auto journal = std::make_shared<FakeJournal>();
    SettingsStore store;
    ASSERT_TRUE(store.Open(std::make_unique<FakeStoreMedium>(journal)));
    EngineServices services;
    services.store = &store;
    Engine engine(services);
    engine.AddScene("a", [](Engine&, Scene&) {});
    engine.AddScene("b", [](Engine&, Scene&) {});
    engine.LoadSceneNow(0);
    const float frame = 1.0f / 60.0f;

    auto pause = [&] {
        journal->appendFault = Fault::NoSpace;
        journal->replaceFault = Fault::NoSpace;
        testing::internal::CaptureStderr();
        store.SetInt("Level", store.GetInt("Level") + 1);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store.SavingPaused());
        engine.Tick(frame);
        journal->appendFault = Fault::None;
        journal->replaceFault = Fault::None;
    };

    pause();
    engine.Tick(frame);
    EXPECT_TRUE(store.SavingPaused()) << "no retry yet: two frames in";
    engine.LoadScene(1);
    engine.Tick(frame);
    EXPECT_FALSE(store.SavingPaused()) << "the scene load saved";
    EXPECT_EQ(Replayed(*journal).at("Level"), StoredValue::Int(1));

    pause();
    int frames = 1;
    while (store.SavingPaused() && frames < 1000) {
        engine.Tick(frame);
        ++frames;
    }
    EXPECT_FALSE(store.SavingPaused());
    EXPECT_NEAR(frames * frame, SettingsStore::RetrySeconds, 3 * frame);
    EXPECT_EQ(Replayed(*journal).at("Level"), StoredValue::Int(2));
}

}  // namespace
}  // namespace eng::test
