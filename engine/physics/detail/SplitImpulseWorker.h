// A second thread for the solver's split-impulse passes. Those passes read and write only the
// bodies' push and turn velocities and the contact rows' push impulses, which the velocity
// passes never read or write, so the two kinds of pass can run at the same time: the worker
// solves copies of the bodies and contact rows while the solver's own thread runs the velocity
// passes, and Finish writes back what the worker changed. Every result is the same to the bit
// as solving them one after the other. Private to engine/physics (SplitImpulseWorker.cpp).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace eng::physics_detail {

class SplitImpulseWorker {
public:
    SplitImpulseWorker();   // starts the thread
    ~SplitImpulseWorker();  // stops it and waits for it
    SplitImpulseWorker(const SplitImpulseWorker&) = delete;
    SplitImpulseWorker& operator=(const SplitImpulseWorker&) = delete;

    // True where a worker can help: a build with threads, and more than one core to run on.
    static bool Worthwhile();

    // Room for this many bodies and contact rows, so the copies take no memory in play.
    void Reserve(int bodies, int rows);

    // Copies the solver's bodies and contact rows and hands the passes over; returns at once.
    // `order` is read while the passes run and must not change until Finish.
    void Start(const btAlignedObjectArray<btSolverBody>& bodies, const btAlignedObjectArray<btSolverConstraint>& rows,
               const btAlignedObjectArray<int>& order, const btContactSolverInfo& info);
    // Waits for the passes and writes their push velocities and impulses back into the pools
    // the last Start copied.
    void Finish(btAlignedObjectArray<btSolverBody>& bodies, btAlignedObjectArray<btSolverConstraint>& rows);

private:
    void Run();

    btAlignedObjectArray<btSolverBody> bodies_;
    btAlignedObjectArray<btSolverConstraint> rows_;
    const int* order_ = nullptr;
    btContactSolverInfo info_;

    std::atomic<uint32_t> posted_{0};    // jobs handed over
    std::atomic<uint32_t> finished_{0};  // jobs done
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace eng::physics_detail
