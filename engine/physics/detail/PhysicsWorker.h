// A second thread for work of a busy physics step that can run beside the rest to the same bits:
// the solver's split-impulse passes (SolverIterations.cpp). One job at a time: Post hands it over
// and returns, Wait returns once it is done. Private to engine/physics (PhysicsWorker.cpp).
// Jobs must hand over work whose results are read back little and late: handing over Bullet's
// box-box contact tests, whose manifolds the solver reads straight after, made the step slower.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace eng::physics_detail {

class PhysicsWorker {
public:
    using Job = void (*)(void* context);

    PhysicsWorker();   // starts the thread
    ~PhysicsWorker();  // stops it and waits for it
    PhysicsWorker(const PhysicsWorker&) = delete;
    PhysicsWorker& operator=(const PhysicsWorker&) = delete;

    // True where a worker can help: a build with threads, and more than one core to run on.
    static bool Worthwhile();

    // Runs job(context) on the worker's thread; what the caller wrote before is visible to it.
    void Post(Job job, void* context);
    // Waits for the posted job; what it wrote is then visible to the caller.
    void Wait();

private:
    void Run();
    // Stores now in value and wakes the other side should it sleep.
    void Signal(std::atomic<uint32_t>& value, uint32_t now);
    // Returns value once it holds something other than old: spins for `spin`, then sleeps.
    uint32_t AwaitChange(const std::atomic<uint32_t>& value, uint32_t old, std::chrono::nanoseconds spin);

    Job job_ = nullptr;
    void* context_ = nullptr;
    std::atomic<uint32_t> posted_{0};    // jobs handed over
    std::atomic<uint32_t> finished_{0};  // jobs done
    std::atomic<bool> quit_{false};
    // Where a side sleeps once its short spin is over; the other side takes the lock before it
    // wakes it, so that a wake-up cannot fall between a sleeper's last look and its sleep.
    std::mutex sleepLock_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace eng::physics_detail
