#pragma once

#include <array>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/ViewerMode.h"

namespace engine {
class Camera;
}

// The camera rig: moves the one game camera between the four stage framings and lays the
// player's zoom step over each framing's field of view.
class Viewer : public engine::Cloneable<Viewer, engine::Behaviour> {
 public:
  static constexpr std::size_t kModeCount = 4;

  // The field of view the zoom adds, in degrees: 20 − 10 × Data::zoom() (step 2 adds nothing).
  static float Zoom();

  // Starts fresh moves of position, rotation (the shortest way) and field of view towards the
  // framing, all over switchTime. Older camera tweens are not killed: tweens update in creation
  // order, so the newest sets the camera last each frame.
  void SetMode(ViewerMode mode);
  // Re-aims only the field of view of the current framing, leaving a running move and turn alone.
  void UpdateZoom();

  // Indexed by ViewerMode.
  std::array<glm::vec3, kModeCount> positions{};
  std::array<glm::vec3, kModeCount> angles{};                              // Euler degrees
  std::array<float, kModeCount> fieldOfViews{60.0f, 60.0f, 60.0f, 60.0f};  // before the zoom
  engine::Ref<engine::Camera> target;
  float switchTime = 1.0f;  // seconds
  ViewerMode mode = ViewerMode::Set;

 private:
  void AimFieldOfView();
};
