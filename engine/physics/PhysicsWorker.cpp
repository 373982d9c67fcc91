// The physics worker thread (detail/PhysicsWorker.h). Jobs come a few times a step while a pile
// is busy, each a tenth of a millisecond or so. Each side spins for a few microseconds at most,
// which catches the end of a job that is that close, and then sleeps on a condition variable
// the other side wakes: a core spinning through the gaps between jobs and steps is a phone's battery, and on a
// busy machine it is time taken from the renderer or a neighbour.
#include "engine/physics/detail/PhysicsWorker.h"

#include <chrono>

#if defined(__linux__)
#include <sched.h>  // Required for: the cores this process may run on
#endif

namespace eng::physics_detail {

namespace {

// How long either side spins before it sleeps. The caller waiting on a job spins a little longer
// than the worker, since the end of a job is nearer than the next one.
constexpr auto WorkerSpin = std::chrono::microseconds(3);
constexpr auto CallerSpin = std::chrono::microseconds(8);

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins until `value` holds something other than `old` and returns it, or returns `old` once
// `spin` has passed.
uint32_t SpinForChange(const std::atomic<uint32_t>& value, uint32_t old, std::chrono::nanoseconds spin) {
    const auto until = std::chrono::steady_clock::now() + spin;
    do {
        for (int i = 0; i < 16; ++i) {
            const uint32_t now = value.load(std::memory_order_acquire);
            if (now != old) return now;
            Relax();
        }
    } while (std::chrono::steady_clock::now() < until);
    return old;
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
    Signal(posted_, posted_.load(std::memory_order_relaxed) + 1);
    thread_.join();
}

void PhysicsWorker::Signal(std::atomic<uint32_t>& value, uint32_t now) {
    {
        std::lock_guard<std::mutex> hold(sleepLock_);
        value.store(now, std::memory_order_release);
    }
    wake_.notify_all();
}

uint32_t PhysicsWorker::AwaitChange(const std::atomic<uint32_t>& value, uint32_t old, std::chrono::nanoseconds spin) {
    const uint32_t now = SpinForChange(value, old, spin);
    if (now != old) return now;
    std::unique_lock<std::mutex> hold(sleepLock_);
    wake_.wait(hold, [&] { return value.load(std::memory_order_acquire) != old; });
    return value.load(std::memory_order_acquire);
}

void PhysicsWorker::Post(Job job, void* context) {
    job_ = job;
    context_ = context;
    Signal(posted_, posted_.load(std::memory_order_relaxed) + 1);
}

void PhysicsWorker::Wait() {
    const uint32_t job = posted_.load(std::memory_order_relaxed);
    uint32_t done = finished_.load(std::memory_order_acquire);
    while (done != job) done = AwaitChange(finished_, done, CallerSpin);
}

void PhysicsWorker::Run() {
    uint32_t seen = 0;
    for (;;) {
        seen = AwaitChange(posted_, seen, WorkerSpin);
        if (quit_.load(std::memory_order_acquire)) return;
        job_(context_);
        Signal(finished_, seen);
    }
}

}  // namespace eng::physics_detail
