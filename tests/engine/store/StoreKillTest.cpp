// Kills pf_store_kill_writer with SIGKILL at seeded random moments and checks that the store
// it leaves behind opens cleanly and holds every write the writer had acknowledged.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "KillWriterSequence.h"
#include "StoreTestFolder.h"
#include "StoredValue.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

extern char** environ;

namespace eng::test {
namespace {

constexpr const char* WriterPath = PF_STORE_KILL_WRITER;

struct WriterRun {
    long lastAcknowledged = -1;  // -1: killed before the first write returned
    bool exitedByItself = false;
    int exitCode = 0;
};

// Reads the writer's stdout, keeping only the last complete line's number.
class AckReader {
public:
    void Feed(const char* data, std::size_t size) {
        for (std::size_t n = 0; n < size; ++n) {
            if (data[n] == '\n') {
                last_ = current_;
                current_ = 0;
            } else {
                current_ = current_ * 10 + (data[n] - '0');
            }
        }
    }
    long Last() const { return last_; }

private:
    long current_ = 0;
    long last_ = -1;
};

// Starts the writer and kills it after delay (never, when delay is negative), counted from the
// start or, with fromFirstWrite, from its first acknowledged write: a slow start (a sanitizer
// build, a loaded machine) then cannot eat the whole delay.
WriterRun RunWriter(const std::string& path, std::chrono::microseconds delay, const char* count = nullptr,
                    bool fromFirstWrite = false) {
    WriterRun run;
    int out[2];
    if (::pipe(out) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string pathArg = path;
    char* argv[] = {const_cast<char*>(WriterPath), pathArg.data(), const_cast<char*>(count), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, WriterPath, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ADD_FAILURE() << "cannot start " << WriterPath;
        return run;
    }

    AckReader acks;
    char buffer[4096];
    auto readSome = [&](int timeoutMs) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return true;
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) acks.Feed(buffer, static_cast<std::size_t>(n));
        return n > 0;  // false at end of output
    };
    // Keep draining while waiting so that a full pipe never slows the writer down.
    if (delay.count() >= 0) {
        bool open = true;
        while (fromFirstWrite && open && acks.Last() < 0) open = readSome(1000);
        auto deadline = std::chrono::steady_clock::now() + delay;
        while (open) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() < 0) break;
            open = readSome(static_cast<int>(left.count()));
            if (left.count() == 0 && std::chrono::steady_clock::now() >= deadline) break;
        }
        ::kill(pid, SIGKILL);
    }
    while (readSome(-1)) {
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.lastAcknowledged = acks.Last();
    run.exitedByItself = WIFEXITED(status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return run;
}

StoreSnapshot AfterWrites(StoreSnapshot state, long from, long to) {
    for (long index = from; index <= to; ++index) {
        KillWrite w = KillWriteAt(static_cast<uint32_t>(index));
        state[w.key] = w.value;
    }
    return state;
}

// The writer's own sequence, run to its end, gives what the test's model says.
TEST(StoreKillTest, TheWriterMakesTheModelledWrites) {
    StoreTestFolder folder;
    std::string path = folder / "settings.store";
    WriterRun run = RunWriter(path, std::chrono::microseconds(-1), "3000");
    ASSERT_TRUE(run.exitedByItself);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lastAcknowledged, 2999);
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(Snapshot(store), AfterWrites({}, 0, 2999));
}

// Each run starts from what the previous one left, so kills also land in compactions of a
// journal that has been replayed, repaired and compacted before.
TEST(StoreKillTest, EveryAcknowledgedWriteSurvivesSigkill) {
    constexpr int Runs = 200;
    StoreTestFolder folder;
    std::string path = folder / "game/settings.store";
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    StoreSnapshot before;
    int runsWithWrites = 0;
    int tornTails = 0;
    long mostWrites = 0;
    for (int runIndex = 0; runIndex < Runs; ++runIndex) {
        // Every fourth kill may land anywhere from the start: in the open, the replay or the
        // first compaction.
        const bool fromFirstWrite = runIndex % 4 != 0;
        WriterRun run = RunWriter(path, std::chrono::microseconds(delayMicros(rng)), nullptr, fromFirstWrite);
        ASSERT_FALSE(run.exitedByItself && run.exitCode != 0) << "the writer failed on run " << runIndex;
        long acked = run.lastAcknowledged;
        if (acked >= 0) ++runsWithWrites;
        mostWrites = std::max(mostWrites, acked + 1);

        // The write after the last acknowledged one may have returned just before the kill.
        StoreSnapshot acknowledged = AfterWrites(before, 0, acked);
        StoreSnapshot oneMore = AfterWrites(acknowledged, acked + 1, acked + 1);

        LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(path)) << "run " << runIndex;
        StoreSnapshot now = Snapshot(store);
        ASSERT_TRUE(now == acknowledged || now == oneMore)
            << "run " << runIndex << ": the store lost or changed writes up to index " << acked;
        ASSERT_EQ(log.Count("moved it to"), 0u) << "run " << runIndex << ": " << testing::PrintToString(log.Lines());
        ASSERT_EQ(log.Count("cannot"), 0u) << "run " << runIndex << ": " << testing::PrintToString(log.Lines());
        tornTails += static_cast<int>(log.Count("incomplete write"));
        before = now;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder / "game"))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    // The writer must really have been writing when it was killed, or this test proves nothing.
    EXPECT_GE(runsWithWrites, Runs * 3 / 4);
    EXPECT_GE(mostWrites, 1000);
    RecordProperty("runs_with_writes", runsWithWrites);
    RecordProperty("torn_tails", tornTails);
    RecordProperty("most_writes_in_a_run", static_cast<int>(mostWrites));
    std::printf("kill test: %d of %d runs killed mid-writing, %d torn tails, up to %ld writes a run\n",
                runsWithWrites, Runs, tornTails, mostWrites);
}

}  // namespace
}  // namespace eng::test
