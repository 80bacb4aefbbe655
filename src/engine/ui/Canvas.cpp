/*
 * Derives a canvas's scale and size from the current screen size on each call, so a resize needs
 * no notification. Enabling and disabling enter the canvas in UiSystem and take it out.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

glm::vec2 ScreenSize() {
  return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}

}  // namespace

float Canvas::scaleFactor() const {
  return scaler.ScaleFactor(ScreenSize());
}

glm::vec2 Canvas::size() const {
  return scaler.CanvasSize(ScreenSize());
}

UiFrame Canvas::rootFrame() const {
  return {glm::mat4(1.0f), {glm::vec2(0.0f), size()}};
}

bool Canvas::isRootCanvas() const {
  const Transform* parent = transform().parent();
  return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>() == nullptr;
}

// Climbs to the top instead of stopping at the first canvas, so with nested canvases the outermost
// wins.
Canvas* Canvas::RootOf(const Transform& transform) {
  Canvas* root = nullptr;
  for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
    if (Canvas* canvas = t->GetComponent<Canvas>(); canvas != nullptr) {
      root = canvas;
    }
  }
  return root;
}

void Canvas::OnEnable() {
  UiSystem::Add(this);
}

void Canvas::OnDisable() {
  UiSystem::Remove(this);
}

}  // namespace engine
