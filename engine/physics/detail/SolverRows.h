// One row of Bullet's sequential-impulse solver, solved in line. These are the sums of Bullet's
// scalar rows, term for term and in the same order, so every result is the same to the bit;
// they are here so the solver's loops (SolverIterations.cpp) run them without two calls through
// pointers per row. Private to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace eng::physics_detail {

enum class RowKind {
    Generic,     // clamped to both limits: friction and joint rows
    LowerLimit,  // clamped below only: contact rows
    Push,        // a contact row's split-impulse pass: penetration pushed out, velocity untouched
};

namespace solver_rows {

// Bullet returns the row's change in impulse scaled back by the row's mass, worked out in double.
inline btScalar Residual(btScalar deltaImpulse, btScalar jacDiagABInv) {
    return static_cast<btScalar>(static_cast<double>(deltaImpulse) * (1. / static_cast<double>(jacDiagABInv)));
}

// The new impulse within the row's limits, and the change it makes; `applied` is updated.
template <RowKind Kind>
inline btScalar Clamp(btScalar deltaImpulse, btScalar& applied, const btSolverConstraint& c) {
    const btScalar sum = applied + deltaImpulse;
    if (sum < c.m_lowerLimit) {
        deltaImpulse = c.m_lowerLimit - applied;
        applied = c.m_lowerLimit;
    } else if (Kind == RowKind::Generic && sum > c.m_upperLimit) {
        deltaImpulse = c.m_upperLimit - applied;
        applied = c.m_upperLimit;
    } else {
        applied = sum;
    }
    return deltaImpulse;
}

// A body's share of the row's change; a fixed body (no original) takes none.
inline void Apply(btSolverBody& body, btVector3& linear, btVector3& angular, const btVector3& normal,
                  const btVector3& angularComponent, btScalar impulse) {
    if (!body.m_originalBody) return;
    linear += normal * body.m_invMass * impulse * body.m_linearFactor;
    angular += angularComponent * (impulse * body.m_angularFactor);
}

// The row's relative velocity along its normal, each body's half.
inline void Velocities(const btSolverConstraint& c, const btVector3& linearA, const btVector3& angularA,
                       const btVector3& linearB, const btVector3& angularB, btScalar& a, btScalar& b) {
    a = c.m_contactNormal1.dot(linearA) + c.m_relpos1CrossNormal.dot(angularA);
    b = c.m_contactNormal2.dot(linearB) + c.m_relpos2CrossNormal.dot(angularB);
}

}  // namespace solver_rows

// Solves one row between bodies a and b and returns its residual, as Bullet's scalar row of the
// same kind does. A push row without penetration changes nothing.
template <RowKind Kind>
inline btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    using namespace solver_rows;
    constexpr bool Push = Kind == RowKind::Push;
    btScalar deltaImpulse = 0.f;
    if (!Push || c.m_rhsPenetration) {
        btScalar& applied = Push ? c.m_appliedPushImpulse : c.m_appliedImpulse;
        deltaImpulse = (Push ? c.m_rhsPenetration : c.m_rhs) - applied * c.m_cfm;
        btScalar velocityA, velocityB;
        if constexpr (Push) {
            Velocities(c, a.m_pushVelocity, a.m_turnVelocity, b.m_pushVelocity, b.m_turnVelocity, velocityA, velocityB);
        } else {
            Velocities(c, a.m_deltaLinearVelocity, a.m_deltaAngularVelocity, b.m_deltaLinearVelocity,
                       b.m_deltaAngularVelocity, velocityA, velocityB);
        }
        deltaImpulse -= velocityA * c.m_jacDiagABInv;
        deltaImpulse -= velocityB * c.m_jacDiagABInv;
        deltaImpulse = Clamp<Kind>(deltaImpulse, applied, c);
        if constexpr (Push) {
            Apply(a, a.m_pushVelocity, a.m_turnVelocity, c.m_contactNormal1, c.m_angularComponentA, deltaImpulse);
            Apply(b, b.m_pushVelocity, b.m_turnVelocity, c.m_contactNormal2, c.m_angularComponentB, deltaImpulse);
        } else {
            Apply(a, a.m_deltaLinearVelocity, a.m_deltaAngularVelocity, c.m_contactNormal1, c.m_angularComponentA,
                  deltaImpulse);
            Apply(b, b.m_deltaLinearVelocity, b.m_deltaAngularVelocity, c.m_contactNormal2, c.m_angularComponentB,
                  deltaImpulse);
        }
    }
    return Residual(deltaImpulse, c.m_jacDiagABInv);
}

// Bullet's split-impulse passes over a solver's contact rows, in `order`: push and turn
// velocities and push impulses only (SolverIterations.cpp).
void SolveSplitPasses(btSolverBody* bodies, btSolverConstraint* rows, const int* order, int count,
                      const btContactSolverInfo& info);

}  // namespace eng::physics_detail
