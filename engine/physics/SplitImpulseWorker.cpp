// The split-impulse worker thread (detail/SplitImpulseWorker.h). A job is a pile's passes for
// one step, a tenth of a millisecond or so: each side spins briefly before it sleeps, since the
// next job or the end of this one is usually that close.
#include "engine/physics/detail/SplitImpulseWorker.h"

#include <cstring>

#include "engine/physics/detail/SolverRows.h"

#if defined(__linux__)
#include <sched.h>  // Required for: the cores this process may run on
#endif

namespace eng::physics_detail {

namespace {

// About a millisecond for the worker (the next step's passes follow within it while a pile is
// busy), a tenth of that for the solver's thread waiting on the worker.
constexpr int WorkerSpins = 40000;
constexpr int SolverSpins = 4000;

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

bool SplitImpulseWorker::Worthwhile() {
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

SplitImpulseWorker::SplitImpulseWorker() : thread_([this] { Run(); }) {}

SplitImpulseWorker::~SplitImpulseWorker() {
    quit_.store(true, std::memory_order_release);
    posted_.fetch_add(1, std::memory_order_release);
    posted_.notify_one();
    thread_.join();
}

void SplitImpulseWorker::Reserve(int bodies, int rows) {
    bodies_.reserve(bodies);
    rows_.reserve(rows);
}

void SplitImpulseWorker::Start(const btAlignedObjectArray<btSolverBody>& bodies,
                               const btAlignedObjectArray<btSolverConstraint>& rows,
                               const btAlignedObjectArray<int>& order, const btContactSolverInfo& info) {
    bodies_.resizeNoInitialize(bodies.size());
    rows_.resizeNoInitialize(rows.size());
    if (bodies.size()) std::memcpy(static_cast<void*>(&bodies_[0]), &bodies[0], sizeof(btSolverBody) * bodies.size());
    if (rows.size()) std::memcpy(static_cast<void*>(&rows_[0]), &rows[0], sizeof(btSolverConstraint) * rows.size());
    order_ = order.size() ? &order[0] : nullptr;
    info_ = info;
    posted_.fetch_add(1, std::memory_order_release);
    posted_.notify_one();
}

void SplitImpulseWorker::Finish(btAlignedObjectArray<btSolverBody>& bodies, btAlignedObjectArray<btSolverConstraint>& rows) {
    const uint32_t job = posted_.load(std::memory_order_relaxed);
    uint32_t done = finished_.load(std::memory_order_acquire);
    while (done != job) done = AwaitChange(finished_, done, SolverSpins);
    for (int i = 0; i < bodies_.size(); ++i) {
        bodies[i].m_pushVelocity = bodies_[i].m_pushVelocity;
        bodies[i].m_turnVelocity = bodies_[i].m_turnVelocity;
    }
    for (int i = 0; i < rows_.size(); ++i) rows[i].m_appliedPushImpulse = rows_[i].m_appliedPushImpulse;
}

void SplitImpulseWorker::Run() {
    uint32_t seen = 0;
    for (;;) {
        seen = AwaitChange(posted_, seen, WorkerSpins);
        if (quit_.load(std::memory_order_acquire)) return;
        SolveSplitPasses(bodies_.size() ? &bodies_[0] : nullptr, rows_.size() ? &rows_[0] : nullptr, order_,
                         rows_.size(), info_);
        finished_.store(seen, std::memory_order_release);
        finished_.notify_one();
    }
}

}  // namespace eng::physics_detail
