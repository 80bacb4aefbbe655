#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"

namespace engine {

// A directional light shining along its object's forward axis, and optionally the scene's
// hemisphere ambient (otherwise the renderer's stays as it was set). The first enabled light
// lights the scene.
class Light : public Cloneable<Light, Behaviour> {
 public:
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  bool setsAmbient = false;
  glm::vec3 skyAmbient{0.45f, 0.47f, 0.5f};      // on faces turned up
  glm::vec3 groundAmbient{0.25f, 0.24f, 0.22f};  // on faces turned down

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
