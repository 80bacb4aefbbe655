#pragma once

#include <algorithm>

#include <glm/vec3.hpp>

// Where the Cut stage lets the player take the cutter, and where it holds the pencil. The stage
// plays by these, and the content checks and the playability simulation judge the shipped
// pencils by the same numbers, so that content which passes them is content a player can finish.
struct CutLimits {
  // The cutter's world position while dragged: x and y are clamped, z is never changed.
  static constexpr float kDragMinX = -3.8f;
  static constexpr float kDragMaxX = 3.8f;
  static constexpr float kDragMinY = 20.0f;
  static constexpr float kDragMaxY = 33.0f;
  // A cutter dragged higher than this above the pencil's axis may break the pencil.
  static constexpr float kBreakHeight = 0.02f;
  // The tutorial holds the pencil this much further toward -x.
  static constexpr float kTutorialShift = 1.5f;

  static glm::vec3 ClampDrag(glm::vec3 position) {
    return {std::clamp(position.x, kDragMinX, kDragMaxX),
            std::clamp(position.y, kDragMinY, kDragMaxY), position.z};
  }
  static bool Inside(glm::vec3 position) { return ClampDrag(position) == position; }
  static bool AboveBreakHeight(float cutterY, float pencilY) {
    return cutterY > pencilY + kBreakHeight;
  }
  // Where the pencil is held for the player, from the scene's position for it.
  static glm::vec3 PencilTarget(glm::vec3 pencilPosition, bool tutorial) {
    return tutorial ? pencilPosition - glm::vec3(kTutorialShift, 0.0f, 0.0f) : pencilPosition;
  }
};
