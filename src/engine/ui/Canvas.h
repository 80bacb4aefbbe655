#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Transform;

// The root of a UI tree, drawn over the 3D scene in screen space. Its rectangle is the whole
// screen measured in canvas units, which the scaler derives from the screen size so that layouts
// authored for the reference resolution fit any screen. The Canvas's own Transform is ignored.
//
// A canvas inside another canvas's tree is a plain element of it. Root canvases draw in order of
// sortingOrder, then in the order they were enabled; later ones are on top and are hit first.
class Canvas final : public Cloneable<Canvas, Behaviour> {
 public:
  CanvasScaler scaler;
  int sortingOrder = 0;

  // Screen pixels per canvas unit, for the current screen size.
  float scaleFactor() const;
  glm::vec2 size() const;
  UiFrame rootFrame() const;
  bool isRootCanvas() const;

  glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const { return screenPoint / scaleFactor(); }

  // The root canvas whose tree holds the transform (itself included); null outside every canvas.
  static Canvas* RootOf(const Transform& transform);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
