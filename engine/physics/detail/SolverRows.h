// One row of Bullet's sequential-impulse solver, solved in line. These are the sums of Bullet's
// scalar rows, term for term and in the same order, so every result is the same to the bit;
// they are here so the solver's loops (SolverIterations.cpp) run them without two calls through
// pointers per row, and, on x86, with the products of a row worked out four at a time. Private
// to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#if defined(__SSE2__)
#include <emmintrin.h>  // Required for: the four-lane products (SSE2 is in every x86-64 CPU)
#endif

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

#if defined(__SSE2__)

inline __m128 Select(__m128 mask, __m128 ifSet, __m128 otherwise) {
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, otherwise));
}

// The new impulse within the row's limits, and the change it makes; `applied` is updated. The
// limits are chosen by masks, not branches: which one holds changes from row to row.
template <RowKind Kind>
inline btScalar Clamp(btScalar deltaImpulse, btScalar& applied, const btSolverConstraint& c) {
    const __m128 was = _mm_set_ss(applied);
    const __m128 change = _mm_set_ss(deltaImpulse);
    const __m128 sum = _mm_add_ss(was, change);
    const __m128 lower = _mm_set_ss(c.m_lowerLimit);
    const __m128 below = _mm_cmplt_ss(sum, lower);
    __m128 now = Select(below, lower, sum);
    __m128 delta = Select(below, _mm_sub_ss(lower, was), change);
    if constexpr (Kind == RowKind::Generic) {
        const __m128 upper = _mm_set_ss(c.m_upperLimit);
        const __m128 above = _mm_andnot_ps(below, _mm_cmplt_ss(upper, sum));
        now = Select(above, upper, now);
        delta = Select(above, _mm_sub_ss(upper, was), delta);
    }
    applied = _mm_cvtss_f32(now);
    return _mm_cvtss_f32(delta);
}

inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

// x, y and z of `to` plus `by`; w stays as it was (Bullet's vectors add three lanes).
inline void AddXyz(btVector3& to, __m128 by) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 was = Load(to);
    const __m128 sum = _mm_add_ps(was, by);
    _mm_storeu_ps(to.m_floats, _mm_or_ps(_mm_and_ps(xyz, sum), _mm_andnot_ps(xyz, was)));
}

// A body's share of the row's change: linear += (normal * invMass * impulse) * linearFactor,
// angular += angularComponent * (impulse * angularFactor), as Bullet multiplies them.
inline void Apply(btSolverBody& body, btVector3& linear, btVector3& angular, const btVector3& normal,
                  const btVector3& angularComponent, btScalar impulse) {
    if (!body.m_originalBody) return;
    const __m128 s = _mm_set1_ps(impulse);
    const __m128 linearComponent = _mm_mul_ps(Load(normal), Load(body.m_invMass));
    AddXyz(linear, _mm_mul_ps(_mm_mul_ps(linearComponent, s), Load(body.m_linearFactor)));
    AddXyz(angular, _mm_mul_ps(Load(angularComponent), _mm_mul_ps(Load(body.m_angularFactor), s)));
}

// The row's relative velocity, its two bodies' halves: each half is a dot product of the normal
// with the linear velocity plus one of the cross term with the angular one, every dot summed
// x + y, then + z. The four products are made at once and transposed, so each lane sums in that
// order.
inline void Velocities(const btSolverConstraint& c, const btVector3& linearA, const btVector3& angularA,
                       const btVector3& linearB, const btVector3& angularB, btScalar& a, btScalar& b) {
    __m128 p0 = _mm_mul_ps(Load(c.m_contactNormal1), Load(linearA));
    __m128 p1 = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(angularA));
    __m128 p2 = _mm_mul_ps(Load(c.m_contactNormal2), Load(linearB));
    __m128 p3 = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(angularB));
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);  // p0 now holds the four x products, p1 the y, p2 the z
    const __m128 dots = _mm_add_ps(_mm_add_ps(p0, p1), p2);
    alignas(16) float d[4];
    _mm_store_ps(d, dots);
    a = d[0] + d[1];
    b = d[2] + d[3];
}

#else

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

inline void Apply(btSolverBody& body, btVector3& linear, btVector3& angular, const btVector3& normal,
                  const btVector3& angularComponent, btScalar impulse) {
    if (!body.m_originalBody) return;
    linear += normal * body.m_invMass * impulse * body.m_linearFactor;
    angular += angularComponent * (impulse * body.m_angularFactor);
}

inline void Velocities(const btSolverConstraint& c, const btVector3& linearA, const btVector3& angularA,
                       const btVector3& linearB, const btVector3& angularB, btScalar& a, btScalar& b) {
    a = c.m_contactNormal1.dot(linearA) + c.m_relpos1CrossNormal.dot(angularA);
    b = c.m_contactNormal2.dot(linearB) + c.m_relpos2CrossNormal.dot(angularB);
}

#endif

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

}  // namespace eng::physics_detail
