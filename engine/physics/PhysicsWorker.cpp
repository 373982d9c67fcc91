// The physics worker thread (detail/PhysicsWorker.h). Jobs come a few times a step while a pile
// is busy, each a tenth of a millisecond or so: each side spins briefly before it sleeps, since
// the next job, or the end of this one, is usually that close.
#include "engine/physics/detail/PhysicsWorker.h"

#if defined(__linux__)
#include <sched.h>  // Required for: the cores this process may run on
#endif

namespace eng::physics_detail {

namespace {

// About a millisecond for the worker between jobs, a tenth of that for the caller waiting on one.
constexpr int WorkerSpins = 40000;
constexpr int CallerSpins = 4000;

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits until `value` holds something other than `old`, and returns it.
uint32_t AwaitChange(const std::atomic<uint32_t>& value, uint32_t old, int spins) {
    for (int spin = 0; spin < spins; ++spin) {
        const uint32_t now = value.load(std::memory_order_acquire);
        if (now != old) return now;
        Relax();
    }
    for (;;) {
        value.wait(old, std::memory_order_acquire);
        const uint32_t now = value.load(std::memory_order_acquire);
        if (now != old) return now;
    }
}

}  // namespace

bool PhysicsWorker::Worthwhile() {
#if defined(__EMSCRIPTEN__)
    return false;
#elif defined(__linux__)
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) return CPU_COUNT(&cores) > 1;
    return std::thread::hardware_concurrency() > 1;
#else
    return std::thread::hardware_concurrency() > 1;
#endif
}

PhysicsWorker::PhysicsWorker() : thread_([this] { Run(); }) {}

PhysicsWorker::~PhysicsWorker() {
    quit_.store(true, std::memory_order_release);
    posted_.fetch_add(1, std::memory_order_release);
    posted_.notify_one();
    thread_.join();
}

void PhysicsWorker::Post(Job job, void* context) {
    job_ = job;
    context_ = context;
    posted_.fetch_add(1, std::memory_order_release);
    posted_.notify_one();
}

void PhysicsWorker::Wait() {
    const uint32_t job = posted_.load(std::memory_order_relaxed);
    uint32_t done = finished_.load(std::memory_order_acquire);
    while (done != job) done = AwaitChange(finished_, done, CallerSpins);
}

void PhysicsWorker::Run() {
    uint32_t seen = 0;
    for (;;) {
        seen = AwaitChange(posted_, seen, WorkerSpins);
        if (quit_.load(std::memory_order_acquire)) return;
        job_(context_);
        finished_.store(seen, std::memory_order_release);
        finished_.notify_one();
    }
}

}  // namespace eng::physics_detail
