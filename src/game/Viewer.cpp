/*
 * Tweens the target camera to a stage framing and adds the zoom step to its field of view. SetMode
 * moves, turns and aims; UpdateZoom repeats the aim alone, for the mode that was stored last.
 */
#include "game/Viewer.h"

#include "engine/anim/TransformTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiTweens.h"
#include "game/Accessibility.h"
#include "game/Data.h"

float Viewer::Zoom() {
  return 20.0f - static_cast<float>(Data::zoom()) * 10.0f;
}

void Viewer::SetMode(ViewerMode newMode) {
  // Stored before the camera check, so a later UpdateZoom aims for this mode even if no camera was
  // linked yet.
  mode = newMode;
  engine::Camera* camera = target.Get();
  if (camera == nullptr) {
    return;
  }
  const auto index = static_cast<std::size_t>(mode);
  engine::Transform& transform = camera->transform();
  const float time = Accessibility::MotionTime(switchTime);
  engine::Tweens::Move(transform, positions[index], time);
  engine::Tweens::Rotate(transform, angles[index], time, engine::RotateMode::Fast);
  AimFieldOfView();
}

void Viewer::UpdateZoom() {
  AimFieldOfView();
}

void Viewer::AimFieldOfView() {
  if (engine::Camera* camera = target.Get()) {
    engine::Tweens::FieldOfView(*camera, fieldOfViews[static_cast<std::size_t>(mode)] + Zoom(),
                                Accessibility::MotionTime(switchTime));
  }
}
