/*
 * Keeps an enabled camera registered with the render world and answers coordinate questions
 * through the shared camera math. Each conversion works on a fresh snapshot from view(), so it
 * follows the current transform, lens settings and pixel size.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// Null when no registered camera carries the tag, so callers must check.
Camera* Camera::main() {
  for (Camera* camera : RenderWorld::cameras()) {
    if (camera->gameObject().CompareTag("MainCamera")) {
      return camera;
    }
  }
  return nullptr;
}

CameraView Camera::view() const {
  CameraView result;
  result.position = transform().position();
  result.rotation = transform().rotation();
  result.fieldOfView = fieldOfView;
  result.nearClipPlane = nearClipPlane;
  result.farClipPlane = farClipPlane;
  result.pixelWidth = pixelSize_.x;
  result.pixelHeight = pixelSize_.y;
  result.orthographic = orthographic;
  result.orthographicSize = orthographicSize;
  return result;
}

// The engine:: prefix picks the free function; without it the name would find this member.
Ray Camera::ScreenPointToRay(glm::vec3 screenPoint) const {
  return engine::ScreenPointToRay(view(), screenPoint);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
  return engine::WorldToScreenPoint(view(), worldPoint);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
  return engine::ScreenToWorldPoint(view(), screenPoint);
}

void Camera::OnEnable() {
  RenderWorld::Add(this);
}

void Camera::OnDisable() {
  RenderWorld::Remove(this);
}

}  // namespace engine
