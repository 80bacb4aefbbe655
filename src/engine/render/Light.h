#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

// A directional light shining along its object's forward axis. The first enabled light lights
// the scene.
class Light : public Behaviour {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Light>(*this); }

  glm::vec3 color{1.0f};
  float intensity = 1.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
