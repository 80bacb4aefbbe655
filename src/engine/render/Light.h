#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"

namespace engine {

// A directional light shining along its object's forward axis. The first enabled light lights
// the scene.
class Light : public Cloneable<Light, Behaviour> {
 public:
  glm::vec3 color{1.0f};
  float intensity = 1.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
