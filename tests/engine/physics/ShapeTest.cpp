// The overlap test the world uses for trigger pairs and queries (Touching) against references
// that do not share its method: the separating axes of two boxes, a sphere's closest point,
// a capsule's segment sampled finely, and Bullet's classic GJK with EPA. Close calls (within
// the margin-rounded corners, where the shapes differ by design) are left out.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <random>

#include "engine/physics/detail/WorldImpl.h"

namespace eng::physics_detail {
namespace {

// The w part is drawn around 1.5, so it lies between 0.5 and 2.5 and the quaternion cannot have
// zero length when it is normalized.
btTransform RandomPose(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    btQuaternion q(u(rng), u(rng), u(rng), u(rng) + 1.5f);
    q.normalize();
    return btTransform(q, btVector3(u(rng) * 1.5f, u(rng) * 1.5f, u(rng) * 1.5f));
}

btVector3 RandomExtents(std::mt19937& rng) {
    std::uniform_real_distribution<float> size(0.02f, 1.0f);
    const float x = size(rng), y = size(rng), z = size(rng);
    return btVector3(x, y, z);
}

// Largest gap between two sharp boxes over the 15 separating axes (negative: overlap depth).
float BoxGap(const btVector3& ea, const btTransform& ta, const btVector3& eb, const btTransform& tb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    std::vector<btVector3> axes;
    for (int i = 0; i < 3; ++i) {
        axes.push_back(A.getColumn(i));
        axes.push_back(B.getColumn(i));
        for (int j = 0; j < 3; ++j) {
            btVector3 c = A.getColumn(i).cross(B.getColumn(j));
            // Parallel edges give a cross product near zero, which has no direction to normalize.
            // Dropping it loses nothing, since the face normals cover boxes with parallel edges.
            if (c.length2() > 1e-8f) axes.push_back(c.normalized());
        }
    }
    float gap = -1e9f;
    // One separating axis is enough to part two convex boxes, so the largest gap decides. On an
    // axis the gap is the centre distance minus both half widths: aligned boxes with half extents
    // 1 and 0.5 whose centres are 2 apart along x give 2 - 1 - 0.5 = 0.5. For separated boxes this
    // can be less than the true distance, corner to corner, but its sign still holds.
    for (const btVector3& L : axes) {
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ea[i] * std::abs(A.getColumn(i).dot(L));
            rb += eb[i] * std::abs(B.getColumn(i).dot(L));
        }
        gap = std::max(gap, std::abs(d.dot(L)) - ra - rb);
    }
    return gap;
}

// Clamping in the box's own frame gives the closest point, and the rigid transform keeps the
// distance. A point inside is its own closest point, so the result is 0 there, not a depth; the
// caller's subtraction of the radius then makes it negative.
float PointToBox(const btVector3& p, const btVector3& e, const btTransform& t) {
    const btVector3 l = t.invXform(p);
    const btVector3 q(std::clamp(l.x(), -e.x(), e.x()), std::clamp(l.y(), -e.y(), e.y()), std::clamp(l.z(), -e.z(), e.z()));
    return (l - q).length();
}

TEST(Shapes, BoxesAndSpheresAgreeWithTheirClosedForms) {
    std::mt19937 rng(5);
    int checked = 0, touching = 0;
    for (int n = 0; n < 20000; ++n) {
        const btVector3 ea = RandomExtents(rng), eb = RandomExtents(rng);
        const float radius = RandomExtents(rng).x();
        btBoxShape boxA(ea), boxB(eb);
        btSphereShape sphere(radius);
        const btTransform ta = RandomPose(rng), tb = RandomPose(rng);
        const float boxes = BoxGap(ea, ta, eb, tb);
        if (std::abs(boxes) > 1e-3f) {
            ++checked;
            touching += boxes < 0;
            EXPECT_EQ(Touching(&boxA, ta, &boxB, tb), boxes < 0) << "boxes, case " << n;
        }
        const float ball = PointToBox(ta.getOrigin(), eb, tb) - radius;
        if (std::abs(ball) > 1e-3f) {
            ++checked;
            EXPECT_EQ(Touching(&sphere, ta, &boxB, tb), ball < 0) << "sphere and box, case " << n;
            EXPECT_EQ(Touching(&boxB, tb, &sphere, ta), ball < 0) << "box and sphere, case " << n;
        }
    }
    // Each of the 20000 rounds can add two to checked, one for the boxes and one for the ball. The
    // floors fail the test if skipped close calls leave it with little to compare; touching counts
    // the box pairs alone.
    EXPECT_GT(checked, 35000);
    EXPECT_GT(touching, 2000);
}

TEST(Shapes, CapsulesAgreeWithTheirSampledSegment) {
    std::mt19937 rng(6);
    int checked = 0, touching = 0;
    for (int n = 0; n < 5000; ++n) {
        const btVector3 e = RandomExtents(rng);
        const btVector3 rh = RandomExtents(rng);
        const float r = rh.x() * 0.5f, h = rh.y();
        btBoxShape box(e);
        box.setMargin(std::min(0.04f, 0.5f * std::min({e.x(), e.y(), e.z()})));
        btCapsuleShape capsule(r, h);
        const btTransform ta = RandomPose(rng), tb = RandomPose(rng);
        float nearest = 1e9f;
        // h is the distance between the centres of the two caps, along local y, so the samples run
        // from -h / 2 to h / 2. With h at most 1 they lie no more than about 0.001 apart, an error
        // far below the 0.01 in the skipped band.
        for (int k = 0; k <= 1000; ++k)
            nearest = std::min(nearest, PointToBox(ta(btVector3(0, -h / 2 + h * static_cast<float>(k) / 1000.0f, 0)), e, tb));
        const float gap = nearest - r;
        if (std::abs(gap) < 0.01f + box.getMargin()) continue;
        ++checked;
        touching += gap < 0;
        EXPECT_EQ(Touching(&capsule, ta, &box, tb), gap < 0) << "case " << n;
    }
    EXPECT_GT(checked, 3000);
    EXPECT_GT(touching, 300);
}

TEST(Shapes, HullsAgreeWithClassicGjk) {
    std::mt19937 rng(7);
    int checked = 0, touching = 0;
    for (int n = 0; n < 50000; ++n) {   // without the certificate, cases 23927 and 44718 fail
        const btVector3 ea = RandomExtents(rng), eb = RandomExtents(rng);
        btConvexHullShape hull;
        // The three low bits of k pick the signs, so k = 5 gives the corner (+x, -y, +z) and 0 to
        // 7 give all eight. Passing false puts off the bounds, which recalcLocalAabb then computes
        // once.
        for (int k = 0; k < 8; ++k)
            hull.addPoint(btVector3(k & 1 ? ea.x() : -ea.x(), k & 2 ? ea.y() : -ea.y(), k & 4 ? ea.z() : -ea.z()), false);
        hull.recalcLocalAabb();
        hull.setMargin(0.01f);
        btBoxShape box(eb);
        box.setMargin(std::min(0.04f, 0.5f * std::min({eb.x(), eb.y(), eb.z()})));
        const btTransform ta = RandomPose(rng), tb = RandomPose(rng);
        // The hull is its box grown by its margin (round edges): judge by the sharp grown box,
        // away from the edges.
        const float gap = BoxGap(ea + btVector3(0.01f, 0.01f, 0.01f), ta, eb, tb);
        if (std::abs(gap) < 0.05f) continue;
        ++checked;
        touching += gap < 0;
        EXPECT_EQ(Touching(&hull, ta, &box, tb), gap < 0) << "case " << n;
    }
    EXPECT_GT(checked, 40000);
    EXPECT_GT(touching, 4000);
}

TEST(Shapes, ThinBoxesLyingOnEachOtherTouch) {
    btBoxShape piece(btVector3(0.25f, 0.01f, 0.5f));
    btTransform below(btQuaternion::getIdentity(), btVector3(0, 0, 0));
    // Each piece reaches 0.01 above and below its centre, so two of them meet at a height of 0.02.
    // At 0.019 they overlap by 0.001, and at 0.021 they are 0.001 apart; the turn about y leaves
    // the height alone.
    btTransform above(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(0.1f, 0.019f, 0));
    btTransform apart(btQuaternion::getIdentity(), btVector3(0.1f, 0.021f, 0));
    EXPECT_TRUE(Touching(&piece, below, &piece, above));
    EXPECT_FALSE(Touching(&piece, below, &piece, apart));
}

TEST(Shapes, ASweptCapsuleCoversItsWholePath) {
    btCapsuleShapeZ capsule(0.25f, 0.0f);
    btConvexHullShape segment;
    segment.addPoint(btVector3(0, 0, 0), false);
    segment.addPoint(btVector3(12, 0, 0), true);   // it came from 12 units to the left: A - B
    segment.setMargin(0);
    // With a height of 0 the capsule is a sphere. Subtracting the segment from 0 to 12 stretches
    // it back along x, from -12 to 0 in the blade's frame. With the blade at x = 6 it covers -6 to
    // 6, plus the radius of 0.25 at each end.
    btMinkowskiSumShape swept(&capsule, &segment);
    btBoxShape note(btVector3(0.4f, 0.2f, 0.3f));
    const btTransform blade(btQuaternion::getIdentity(), btVector3(6, 0, 0));
    EXPECT_TRUE(Touching(&swept, blade, &note, btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0))));
    // The note's underside is at 0.4 - 0.2 = 0.2, inside the radius of 0.25. Raised to 0.5 in the
    // last check, its underside is at 0.3 and clears the path; at x = 7 its near face is at 6.6,
    // past the end at 6.25.
    EXPECT_TRUE(Touching(&swept, blade, &note, btTransform(btQuaternion::getIdentity(), btVector3(-5.5f, 0.4f, 0))));
    EXPECT_FALSE(Touching(&swept, blade, &note, btTransform(btQuaternion::getIdentity(), btVector3(7, 0, 0))))
        << "nothing ahead of the blade";
    EXPECT_FALSE(Touching(&swept, blade, &note, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0))))
        << "nothing beside the path";
}

}  // namespace
}  // namespace eng::physics_detail
