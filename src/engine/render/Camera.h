#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/math/CameraMath.h"
#include "engine/math/Ray.h"

namespace engine {

// A view into the scene from its object's transform: left-handed, looking along local +z.
// While enabled it is known to the render world; the main camera is the first enabled one whose
// object is tagged "MainCamera".
class Camera : public Cloneable<Camera, Behaviour> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  static Camera* main();

  // The size of the screen it draws to; the frame's render sets it from the window each frame.
  glm::vec2 pixelSize() const { return pixelSize_; }
  void SetPixelSize(glm::vec2 pixels) { pixelSize_ = pixels; }

  CameraView view() const;
  Ray ScreenPointToRay(glm::vec3 screenPoint) const;
  glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec2 pixelSize_{540.0f, 960.0f};
};

}  // namespace engine
