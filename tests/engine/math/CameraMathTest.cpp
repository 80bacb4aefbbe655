/*
 * Checks the conversions between screen pixels, world points and rays, for perspective and
 * orthographic cameras, and the plane raycast that such rays feed. Expected values follow from one
 * simple camera whose corners are easy to work out by hand. The round-trip test ties the functions
 * to each other and to the view and projection matrices, so a change of convention in one of them
 * shows up as a disagreement.
 */
#include "engine/math/CameraMath.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/math/Plane.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// 90° vertical field of view on a 2:1 screen: the corners lie at (±2, ±1) per unit of depth.
CameraView WideCamera() {
  CameraView camera;
  camera.fieldOfView = 90;
  camera.pixelWidth = 200;
  camera.pixelHeight = 100;
  camera.nearClipPlane = 0.5f;
  return camera;
}

TEST(ScreenPointToRay, CentrePixelLooksForwardFromTheNearPlane) {
  // The z of 7 must have no effect: a ray depends on the pixel alone.
  const Ray ray = ScreenPointToRay(WideCamera(), {100, 50, 7});
  ExpectNear(ray.direction(), {0, 0, 1});
  ExpectNear(ray.origin(), {0, 0, 0.5f});
}

TEST(ScreenPointToRay, CornersFollowFieldOfViewAndAspect) {
  const float root6 = std::sqrt(6.0f);
  const Ray topRight = ScreenPointToRay(WideCamera(), {200, 100, 0});
  // The corner at depth 1 is (2, 1, 1), whose length is √(4 + 1 + 1) = √6. The origin is the same
  // vector scaled to the near plane's depth of 0.5.
  ExpectNear(topRight.direction(), glm::vec3(2, 1, 1) / root6);
  ExpectNear(topRight.origin(), glm::vec3(2, 1, 1) * 0.5f);
  ExpectNear(ScreenPointToRay(WideCamera(), {0, 0, 0}).direction(), glm::vec3(-2, -1, 1) / root6);

  CameraView turned = WideCamera();
  turned.position = {1, 2, 3};
  turned.rotation = Euler(0, 90, 0);  // forward becomes +x, right becomes −z
  ExpectNear(ScreenPointToRay(turned, {100, 50, 0}).direction(), {1, 0, 0});
  // Local (2, 1, 1) is 2 right, 1 up, 1 forward; with right at −z and forward at +x it becomes (1,
  // 1, −2).
  ExpectNear(ScreenPointToRay(turned, {200, 100, 0}).direction(), glm::vec3(1, 1, -2) / root6);
}

TEST(ScreenPointToRay, OrthographicRaysAreParallel) {
  CameraView camera = WideCamera();
  camera.orthographic = true;
  camera.orthographicSize = 3;
  const Ray ray = ScreenPointToRay(camera, {200, 100, 0});
  ExpectNear(ray.direction(), {0, 0, 1});
  // The size is half the view height, so the corner is 3 up and 3 · 2 = 6 across. It moves the
  // origin, not the direction.
  ExpectNear(ray.origin(), {6, 3, 0.5f});
}

TEST(WorldToScreenPoint, RoundTripsThroughRaysAndTheProjection) {
  for (const bool orthographic : {false, true}) {
    CameraView camera = WideCamera();
    camera.orthographic = orthographic;
    camera.position = {1, 2, -10};
    camera.rotation = Euler(10, 20, 0);
    const glm::vec3 point(0.5f, 1, 3);

    const glm::vec3 screen = WorldToScreenPoint(camera, point);
    const glm::vec3 local = glm::inverse(camera.rotation) * (point - camera.position);
    EXPECT_NEAR(screen.z, local.z, 1e-3f);
    ExpectNear(ScreenToWorldPoint(camera, screen), point, 1e-3f);

    const Ray ray = ScreenPointToRay(camera, screen);
    const glm::vec3 toPoint = point - ray.origin();
    // Taking away the part along the unit direction leaves the point's offset from the ray, which
    // must vanish.
    const glm::vec3 offRay = toPoint - ray.direction() * glm::dot(toPoint, ray.direction());
    EXPECT_NEAR(glm::length(offRay), 0, 1e-3f);

    const glm::vec4 clip = ProjectionMatrix(camera) * ViewMatrix(camera) * glm::vec4(point, 1);
    // Maps −1..1 in clip space to 0..200 pixels. The orthographic w is 1, so the division changes
    // nothing there.
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * camera.pixelWidth, screen.x, 1e-2f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * camera.pixelHeight, screen.y, 1e-2f);
  }
}

TEST(PlaneRaycast, ReportsHitsBehindTheOriginButReturnsFalse) {
  const Plane ground({0, 2, 0}, {0, 0, 0});
  float enter = 99;
  // Neither the normal nor the direction has unit length, yet enter is the true distance 3: both
  // are normalised first.
  EXPECT_TRUE(ground.Raycast(Ray({0, 3, 0}, {0, -2, 0}), enter));
  EXPECT_FLOAT_EQ(enter, 3);
  EXPECT_FALSE(ground.Raycast(Ray({0, 3, 0}, {0, 1, 0}), enter));
  EXPECT_FLOAT_EQ(enter, -3);
  // A parallel ray never meets the plane; enter is overwritten with 0 instead of keeping the
  // earlier −3.
  EXPECT_FALSE(ground.Raycast(Ray({0, 3, 0}, {1, 0, 0}), enter));
  EXPECT_EQ(enter, 0);
  ExpectNear(Ray({0, 3, 0}, {0, -2, 0}).GetPoint(3), {0, 0, 0});
}

}  // namespace
}  // namespace engine
