#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Ray.h"

namespace engine {

// What the camera maths needs to know about a camera. The camera looks along its local +z with
// +y up (left-handed), fieldOfView is the vertical angle in degrees, orthographicSize is half the
// view's height in world units, and pixels count from the bottom-left corner.
struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float pixelWidth = 1.0f;
  float pixelHeight = 1.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;

  float aspect() const { return pixelWidth / pixelHeight; }
};

// World to camera space (camera space keeps the left-handed +z-forward convention).
glm::mat4 ViewMatrix(const CameraView& camera);

// Camera space to clip space with depth mapped to [−1, 1], near to far.
glm::mat4 ProjectionMatrix(const CameraView& camera);

// Pixel (x, y) of the screen; z is ignored. The ray starts on the near plane.
Ray ScreenPointToRay(const CameraView& camera, glm::vec3 screenPoint);
// Viewport coordinates run 0..1 from the bottom-left corner; z is ignored.
Ray ViewportPointToRay(const CameraView& camera, glm::vec3 viewportPoint);

// Pixel x and y of the point, and as z its distance in front of the camera along the view axis.
glm::vec3 WorldToScreenPoint(const CameraView& camera, glm::vec3 worldPoint);
glm::vec3 WorldToViewportPoint(const CameraView& camera, glm::vec3 worldPoint);

// The inverse of WorldToScreenPoint: z is the distance in front of the camera.
glm::vec3 ScreenToWorldPoint(const CameraView& camera, glm::vec3 screenPoint);

}  // namespace engine
