// The solver's iterations: Bullet's own loops over the joint, contact and friction rows, in
// Bullet's order, with each row solved in line (detail/SolverRows.h). The bodies end each step
// exactly where Bullet's scalar solver puts them. The iterations are most of a busy pile's step;
// in line, they run about a sixth fewer instructions. The modes the world never sets (random row
// order, friction interleaved with contacts) go to Bullet's loops.
#include "engine/physics/detail/SolverRows.h"
#include "engine/physics/detail/PhysicsWorker.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cstring>

namespace eng::physics_detail {

namespace {

constexpr int OwnLoopsRefuse = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;

// Fewer contact rows than this are solved faster than they are handed over.
constexpr int WorkerRows = 64;

// One row between its two bodies; the pass keeps the largest squared residual, as Bullet's does.
template <RowKind Kind>
inline void Solve(btSolverBody* bodies, btSolverConstraint& row, btScalar& residual) {
    const btScalar r = SolveRow<Kind>(bodies[row.m_solverBodyIdA], bodies[row.m_solverBodyIdB], row);
    residual = btMax(residual, r * r);
}

}  // namespace

btScalar ReservedSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                              btPersistentManifold** manifolds, int numManifolds,
                                              btTypedConstraint** constraints, int numConstraints,
                                              const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (info.m_solverMode & OwnLoopsRefuse) {
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    }
    btSolverBody* solverBodies = BodyPool();
    btScalar residual = 0.f;

    for (int j = 0; j < m_tmpSolverNonContactConstraintPool.size(); ++j) {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        if (iteration < row.m_overrideNumSolverIterations) {
            Solve<RowKind::Generic>(solverBodies, row, residual);
        }
    }
    if (iteration >= info.m_numIterations) return residual;

    for (int j = 0; j < numConstraints; ++j) {
        if (!constraints[j]->isEnabled()) continue;
        const int a = getOrInitSolverBody(constraints[j]->getRigidBodyA(), info.m_timeStep);
        const int b = getOrInitSolverBody(constraints[j]->getRigidBodyB(), info.m_timeStep);
        constraints[j]->solveConstraintObsolete(m_tmpSolverBodyPool[a], m_tmpSolverBodyPool[b], info.m_timeStep);
    }
    // A joint may have added a solver body: the pool's storage is read again.
    solverBodies = BodyPool();

    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; ++j) {
        btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        Solve<RowKind::LowerLimit>(solverBodies, row, residual);
    }

    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictions; ++j) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const btScalar totalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (totalImpulse > btScalar(0)) {
            row.m_lowerLimit = -(row.m_friction * totalImpulse);
            row.m_upperLimit = row.m_friction * totalImpulse;
            Solve<RowKind::Generic>(solverBodies, row, residual);
        }
    }

    for (int j = 0; j < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++j) {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[j];
        const btScalar totalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (totalImpulse > btScalar(0)) {
            btScalar magnitude = row.m_friction * totalImpulse;
            if (magnitude > row.m_friction) magnitude = row.m_friction;
            row.m_lowerLimit = -magnitude;
            row.m_upperLimit = magnitude;
            Solve<RowKind::Generic>(solverBodies, row, residual);
        }
    }
    return residual;
}

void SolveSplitPasses(btSolverBody* bodies, btSolverConstraint* rows, const int* order, int count,
                      const btContactSolverInfo& info) {
    if (count == 0) return;
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        btScalar residual = 0.f;
        for (int j = 0; j < count; ++j) Solve<RowKind::Push>(bodies, rows[order[j]], residual);
        if (residual <= info.m_leastSquaresResidualThreshold || iteration >= info.m_numIterations - 1) break;
    }
}

void ReservedSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                                   btPersistentManifold** manifolds, int numManifolds,
                                                                   btTypedConstraint** constraints, int numConstraints,
                                                                   const btContactSolverInfo& info,
                                                                   btIDebugDraw* debugDrawer) {
    if (info.m_solverMode & OwnLoopsRefuse) {
        btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
        return;
    }
    if (!info.m_splitImpulse || m_tmpSolverContactConstraintPool.size() == 0) return;
    SolveSplitPasses(BodyPool(), &m_tmpSolverContactConstraintPool[0], &m_orderTmpConstraintPool[0],
                     m_tmpSolverContactConstraintPool.size(), info);
}

// The split-impulse passes read and write only the bodies' push and turn velocities and the
// contact rows' push impulses, which the velocity passes never read or write: with a worker, it
// solves copies of the bodies and contact rows while the velocity passes run here, and what it
// changed is copied back after.
void ReservedSolver::StartSplitPasses(const btContactSolverInfo& info) {
    splitBodies_.resizeNoInitialize(m_tmpSolverBodyPool.size());
    splitRows_.resizeNoInitialize(m_tmpSolverContactConstraintPool.size());
    std::memcpy(static_cast<void*>(&splitBodies_[0]), &m_tmpSolverBodyPool[0],
                sizeof(btSolverBody) * m_tmpSolverBodyPool.size());
    std::memcpy(static_cast<void*>(&splitRows_[0]), &m_tmpSolverContactConstraintPool[0],
                sizeof(btSolverConstraint) * m_tmpSolverContactConstraintPool.size());
    splitInfo_ = info;
    worker_->Post(
        [](void* self) {
            auto& s = *static_cast<ReservedSolver*>(self);
            SolveSplitPasses(&s.splitBodies_[0], &s.splitRows_[0], &s.m_orderTmpConstraintPool[0], s.splitRows_.size(),
                             s.splitInfo_);
        },
        this);
}

void ReservedSolver::FinishSplitPasses() {
    worker_->Wait();
    for (int i = 0; i < splitBodies_.size(); ++i) {
        m_tmpSolverBodyPool[i].m_pushVelocity = splitBodies_[i].m_pushVelocity;
        m_tmpSolverBodyPool[i].m_turnVelocity = splitBodies_[i].m_turnVelocity;
    }
    for (int i = 0; i < splitRows_.size(); ++i)
        m_tmpSolverContactConstraintPool[i].m_appliedPushImpulse = splitRows_[i].m_appliedPushImpulse;
}

// Bullet's iterations, with the split-impulse passes on the worker while the velocity passes run
// here, when the pile is big enough to be worth the handover.
btScalar ReservedSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                                           btPersistentManifold** manifolds, int numManifolds,
                                                           btTypedConstraint** constraints, int numConstraints,
                                                           const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const bool handOver = worker_ && info.m_splitImpulse && !(info.m_solverMode & OwnLoopsRefuse) &&
                          m_tmpSolverContactConstraintPool.size() >= WorkerRows;
    if (!handOver) {
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    }
    StartSplitPasses(info);
    const int maxIterations = std::max(m_maxOverrideNumSolverIterations, info.m_numIterations);
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        m_leastSquaresResidual = solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
                                                      constraints, numConstraints, info, debugDrawer);
        if (m_leastSquaresResidual <= info.m_leastSquaresResidualThreshold || iteration >= maxIterations - 1) {
            m_analyticsData.m_numSolverCalls++;
            m_analyticsData.m_numIterationsUsed = iteration + 1;
            m_analyticsData.m_islandId = numBodies > 0 ? bodies[0]->getCompanionId() : -2;
            m_analyticsData.m_numBodies = numBodies;
            m_analyticsData.m_numContactManifolds = numManifolds;
            m_analyticsData.m_remainingLeastSquaresResidual = m_leastSquaresResidual;
            break;
        }
    }
    FinishSplitPasses();
    return 0.f;
}

void ReservedSolver::UseWorker(PhysicsWorker* worker) { worker_ = worker; }

}  // namespace eng::physics_detail
