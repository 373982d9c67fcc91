// Whether two convex shapes touch: closed forms for boxes and spheres, GJK for the rest.
#include "engine/physics/detail/WorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace eng::physics_detail {

namespace {

// Oriented boxes overlap (separating axis test over the 15 axes).
bool BoxesTouch(const btVector3& ea, const btTransform& ta, const btVector3& eb, const btTransform& tb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    btScalar R[3][3], AR[3][3], t[3];
    btVector3 ac[3] = {A.getColumn(0), A.getColumn(1), A.getColumn(2)};
    btVector3 bc[3] = {B.getColumn(0), B.getColumn(1), B.getColumn(2)};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = ac[i].dot(bc[j]);
            AR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
        t[i] = d.dot(ac[i]);
    }
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > ea[i] + eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
            const btScalar rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereTouchesBox(const btVector3& center, btScalar radius, const btVector3& e, const btTransform& tb) {
    const btVector3 p = tb.invXform(center);
    const btVector3 q(std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()), std::clamp(p.z(), -e.z(), e.z()));
    return (p - q).length2() <= radius * radius;
}

}  // namespace

bool Touching(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    // Closed forms for the common pairs; GJK for the rest (capsules, hulls, swept shapes).
    const int ka = a->getShapeType(), kb = b->getShapeType();
    if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return BoxesTouch(static_cast<const btBoxShape*>(a)->getHalfExtentsWithMargin(), ta,
                          static_cast<const btBoxShape*>(b)->getHalfExtentsWithMargin(), tb);
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return SphereTouchesBox(ta.getOrigin(), static_cast<const btSphereShape*>(a)->getRadius(),
                                static_cast<const btBoxShape*>(b)->getHalfExtentsWithMargin(), tb);
    if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE)
        return SphereTouchesBox(tb.getOrigin(), static_cast<const btSphereShape*>(b)->getRadius(),
                                static_cast<const btBoxShape*>(a)->getHalfExtentsWithMargin(), ta);
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape*>(a)->getRadius() + static_cast<const btSphereShape*>(b)->getRadius();
        return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
    }
    btGjkEpaSolver2::sResults r;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.length2() < 1e-12f) guess.setValue(1, 0, 0);
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) {
        if (r.distance <= a->getMargin() + b->getMargin()) return true;
        // "Apart" is trusted only with a certificate: the shapes' extremes along the normal it
        // found leave a gap. (Bullet's GJK calls a deep overlap of two polytopes apart now and
        // then, about once in 10^4 random pairs.)
        const btVector3 n = (r.witnesses[0] - r.witnesses[1]).normalized();   // from b toward a
        const btVector3 lowA = ta(a->localGetSupportingVertex(-n * ta.getBasis()));
        const btVector3 highB = tb(b->localGetSupportingVertex(n * tb.getBasis()));
        if (n.dot(lowA) - n.dot(highB) > 0) return false;
    } else if (r.status == btGjkEpaSolver2::sResults::Penetrating) {
        return true;
    }
    // Uncertain, or GJK gave up: Bullet's classic GJK with EPA decides.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector detector(a, b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    return !result.m_hasResult || result.m_distance <= 0;
}

}  // namespace eng::physics_detail
