// Cameras: screen/world round trips for both projections, known points, the main camera
// lookup and the rig's shake.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "tests/support/TestWorld.h"

namespace eng {
namespace {

struct Pose {
    const char* name;
    Projection projection;
    Vec3 position;
    Vec3 euler;
};

class CameraTest : public ::testing::TestWithParam<Pose> {
protected:
    test::TestWorld world;
};

void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_P(CameraTest, ScreenWorldRoundTrips) {
    const Pose& pose = GetParam();
    SceneObject& o = world.Spawn("Cam");
    o.SetPosition(pose.position);
    o.SetRotation(EulerDegrees(pose.euler.x, pose.euler.y, pose.euler.z));
    auto& cam = o.AddComponent<Camera>();
    cam.projection = pose.projection;
    cam.orthographicSize = 7.0f;
    cam.fieldOfView = 50.0f;
    world.Tick();
    Vec2 size = cam.PixelSize();
    for (Vec3 s : {Vec3(0, 0, 5), Vec3(size.x, size.y, 12), Vec3(size.x * 0.3f, size.y * 0.8f, 0.7f),
                   Vec3(size.x * 0.5f, size.y * 0.5f, 40)}) {
        Vec3 w = cam.ScreenToWorldPoint(s);
        ExpectNear(cam.WorldToScreenPoint(w), s, 1e-2f, pose.name);
        // z is the distance along the camera's forward.
        EXPECT_NEAR(glm::dot(w - o.Position(), o.Forward()), s.z, 1e-3f) << pose.name;
    }
    for (Vec3 w : {Vec3(1, 2, 3), Vec3(-4, 0.5f, 9), o.Position() + o.Forward() * 6.0f + o.Right()}) {
        Vec3 s = cam.WorldToScreenPoint(w);
        ExpectNear(cam.ScreenToWorldPoint(s), w, 1e-3f, pose.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraTest,
                         ::testing::Values(Pose{"ortho front", Projection::Orthographic, {0, 0, -10}, {0, 0, 0}},
                                           Pose{"ortho turned", Projection::Orthographic, {3, 4, -2}, {20, -35, 10}},
                                           Pose{"persp front", Projection::Perspective, {0, 1, -10}, {0, 0, 0}},
                                           Pose{"persp looking down", Projection::Perspective, {2, 8, -6}, {45, 15, 0}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST(CameraKnownPoints, OrthographicEdgesAndPerspectiveCentre) {
    test::TestWorld world;
    SceneObject& o = world.Spawn("Cam");
    o.SetPosition({0, 0, -10});
    auto& cam = o.AddComponent<Camera>();
    cam.SetOrthographic(true);
    cam.orthographicSize = 5.0f;
    world.Tick();
    Vec2 size = cam.PixelSize();
    float halfW = 5.0f * size.x / size.y;
    // Bottom-left pixel corner is the view's bottom-left; +x is to the right of the screen.
    ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), Vec3(-halfW, -5, 0), 1e-4f, "bottom left");
    ExpectNear(cam.ScreenToWorldPoint({size.x, size.y, 10}), Vec3(halfW, 5, 0), 1e-4f, "top right");
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), Vec3(size.x / 2, size.y / 2, 10), 1e-3f, "origin");

    // Switched at run time to perspective: the centre still maps to the forward axis, and a
    // point at the top edge lies tan(fov / 2) * depth above it.
    cam.SetOrthographic(false);
    cam.fieldOfView = 60.0f;
    ExpectNear(cam.ScreenToWorldPoint({size.x / 2, size.y / 2, 10}), Vec3(0, 0, 0), 1e-4f, "persp centre");
    Vec3 top = cam.ScreenToWorldPoint({size.x / 2, size.y, 10});
    EXPECT_NEAR(top.y, 10.0f * std::tan(30.0f * Deg2Rad), 1e-4f);
    // Behind the camera the depth is negative.
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}).z, 0.0f);
}

TEST(CameraMain, PrefersTheMainCameraTagAndForgetsDisabledCameras) {
    test::TestWorld world;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& a = world.Spawn("A").AddComponent<Camera>();
    SceneObject& bObject = world.Spawn("B");
    auto& b = bObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &a);
    bObject.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &b);
    bObject.SetActive(false);
    EXPECT_EQ(Camera::Main(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraRigNoise, StillAtZeroGainShakesDeterministicallyAndSettlesBack) {
    test::TestWorld world;
    SceneObject& o = world.Spawn("Rig");
    o.SetPosition({0, 0, -10});
    auto& cam = o.AddComponent<Camera>();
    auto& rig = o.AddComponent<CameraRig>();
    world.Tick(5);
    EXPECT_EQ(cam.ViewPosition(), o.Position());

    rig.noise.amplitudeGain = 5.0f;
    float biggest = 0.0f;
    std::vector<Vec3> offsets;
    for (int i = 0; i < 30; ++i) {
        world.Tick();
        offsets.push_back(cam.ViewPosition() - o.Position());
        biggest = std::max(biggest, glm::length(offsets.back()));
    }
    EXPECT_GT(biggest, 0.05f);                                      // visible
    EXPECT_LT(biggest, 5.0f * rig.noise.positionAmplitude * 1.42f);  // bounded by the profile (x and y each)
    EXPECT_NE(offsets[3], offsets[4]);                              // it moves
    // The same game time gives the same offset.
    EXPECT_EQ(rig.NoisePosition(1.25), rig.NoisePosition(1.25));
    // The object itself never moved: the shake is an offset, so game code placing the camera is unaffected.
    EXPECT_EQ(o.Position(), Vec3(0, 0, -10));

    rig.noise.amplitudeGain = 0.0f;
    world.Tick();
    EXPECT_EQ(cam.ViewPosition(), o.Position());
}

TEST(CameraRigFollow, EasesTowardTheTargetAndLooksAtIt) {
    test::TestWorld world;
    SceneObject& target = world.Spawn("Player");
    SceneObject& o = world.Spawn("Rig");
    o.AddComponent<Camera>();
    auto& rig = o.AddComponent<CameraRig>();
    rig.follow = &target;
    rig.followOffset = {0, 6, -6};
    world.Tick();
    EXPECT_NEAR(glm::length(o.Position() - Vec3(0, 6, -6)), 0.0f, 1e-4f);   // snapped at start
    target.SetPosition({4, 0, 0});
    world.Tick();
    float firstStep = glm::length(o.Position() - Vec3(4, 6, -6));
    EXPECT_GT(firstStep, 0.1f);   // eased, not snapped
    world.RunFor(2.0f);
    EXPECT_LT(glm::length(o.Position() - Vec3(4, 6, -6)), 0.01f);
    Vec3 toTarget = glm::normalize(target.Position() - o.Position());
    EXPECT_GT(glm::dot(o.Forward(), toTarget), 0.999f);
}

}  // namespace
}  // namespace eng
