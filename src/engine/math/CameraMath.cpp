/*
 * Converts points between world, camera, viewport and pixel space, and builds the matching
 * matrices and picking rays. The screen functions scale pixels to or from the viewport's 0 to 1
 * range. Going outwards they share ViewportToCameraSpace, then apply the camera's rotation and
 * position; WorldToViewportPoint undoes those steps in reverse. Pixel sizes must not be zero,
 * since they are divisors.
 */
#include "engine/math/CameraMath.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

float HalfHeightAtUnitDistance(const CameraView& camera) {
  // Half the vertical angle, in radians: 60 degrees gives tan(30°), about 0.577 units of half
  // height per unit of depth.
  return std::tan(camera.fieldOfView * 0.5f * (glm::pi<float>() / 180.0f));
}

// The camera-space point that viewport (u, w) shows at depth z.
glm::vec3 ViewportToCameraSpace(const CameraView& camera, float u, float w, float z) {
  const float ndcX = 2.0f * u - 1.0f;
  const float ndcY = 2.0f * w - 1.0f;
  if (camera.orthographic) {
    return {ndcX * camera.orthographicSize * camera.aspect(), ndcY * camera.orthographicSize, z};
  }
  const float halfHeight = HalfHeightAtUnitDistance(camera);
  // Scaling the point at depth 1 by z widens x and y in proportion and sets the depth itself to z.
  return glm::vec3(ndcX * halfHeight * camera.aspect(), ndcY * halfHeight, 1.0f) * z;
}

}  // namespace

glm::mat4 ViewMatrix(const CameraView& camera) {
  // Rotation applies first, then translation, and scale plays no part.
  const glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  return glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const CameraView& camera) {
  if (camera.orthographic) {
    const float halfHeight = camera.orthographicSize;
    const float halfWidth = halfHeight * camera.aspect();
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, camera.nearClipPlane,
                           camera.farClipPlane);
  }
  return glm::perspectiveLH_NO(camera.fieldOfView * (glm::pi<float>() / 180.0f), camera.aspect(),
                               camera.nearClipPlane, camera.farClipPlane);
}

Ray ViewportPointToRay(const CameraView& camera, glm::vec3 viewportPoint) {
  const float near = camera.nearClipPlane;
  const glm::vec3 onNear = ViewportToCameraSpace(camera, viewportPoint.x, viewportPoint.y, near);
  const glm::vec3 origin = camera.position + camera.rotation * onNear;
  // Orthographic rays all run parallel to the view axis. Perspective rays leave the camera
  // position through the near-plane point, so that point's offset is also their direction.
  const glm::vec3 direction = camera.orthographic ? camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f)
                                                  : camera.rotation * onNear;
  return Ray(origin, direction);
}

Ray ScreenPointToRay(const CameraView& camera, glm::vec3 screenPoint) {
  return ViewportPointToRay(
      camera, {screenPoint.x / camera.pixelWidth, screenPoint.y / camera.pixelHeight, 0.0f});
}

glm::vec3 WorldToViewportPoint(const CameraView& camera, glm::vec3 worldPoint) {
  const glm::vec3 local = glm::inverse(camera.rotation) * (worldPoint - camera.position);
  float halfWidth = camera.orthographicSize * camera.aspect();
  float halfHeight = camera.orthographicSize;
  if (!camera.orthographic) {
    // The visible half height grows with depth. At 90 degrees and aspect 1, a local point (5, 0,
    // 10) has half width 10 and lands at viewport x = (0.5 + 1) * 0.5 = 0.75. Behind the camera z
    // is negative, which the returned z lets callers detect.
    halfHeight = HalfHeightAtUnitDistance(camera) * local.z;
    halfWidth = halfHeight * camera.aspect();
  }
  return {(local.x / halfWidth + 1.0f) * 0.5f, (local.y / halfHeight + 1.0f) * 0.5f, local.z};
}

glm::vec3 WorldToScreenPoint(const CameraView& camera, glm::vec3 worldPoint) {
  const glm::vec3 viewport = WorldToViewportPoint(camera, worldPoint);
  return {viewport.x * camera.pixelWidth, viewport.y * camera.pixelHeight, viewport.z};
}

glm::vec3 ScreenToWorldPoint(const CameraView& camera, glm::vec3 screenPoint) {
  const glm::vec3 local = ViewportToCameraSpace(camera, screenPoint.x / camera.pixelWidth,
                                                screenPoint.y / camera.pixelHeight, screenPoint.z);
  return camera.position + camera.rotation * local;
}

}  // namespace engine
