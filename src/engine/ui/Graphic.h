#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeGeometry.h"

namespace engine {

class GlyphTextures;

// What a graphic needs to submit its quads in one frame.
struct UiDrawContext {
  Renderer* renderer = nullptr;
  GlyphTextures* glyphs = nullptr;
  // Canvas units to screen pixels.
  glm::mat4 canvasToPixels{1.0f};
  int sortingOrder = 0;
  // Shared by every graphic for its triangles before they become quads.
  std::vector<UiVertex>* scratch = nullptr;
};

// Something a canvas draws: an image or a text. Its colour is straight RGBA; the state tint
// multiplies it when drawn, so that a control's pressed or disabled tint and a toggle's check
// never fight the colour and fades that game code and tweens set. Only active, enabled graphics
// draw; with raycastTarget they also catch the pointer, so that the pointer counts as over UI
// and the nearest control above them receives the press.
class Graphic : public Behaviour {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  glm::vec4 stateTint() const { return stateTint_; }
  void SetStateTint(glm::vec4 tint) { stateTint_ = tint; }
  glm::vec4 drawColor() const { return color * stateTint_; }

  // Where the last UI pass placed it, and the canvas scale it had then.
  const UiFrame& frame() const { return frame_; }
  float canvasScale() const { return canvasScale_; }
  // The matrix it is drawn with: its frame's, shrunk while a control it belongs to shows a press.
  const glm::mat4& drawToCanvas() const { return squeezed_ ? squeezedToCanvas_ : frame_.toCanvas; }

 protected:
  friend class UiSystem;

  // Lays out what needs the font (texts, icons) before the frame's glyphs are uploaded.
  virtual void Prepare(float canvasScale) { (void)canvasScale; }
  // Adds its quads; the vertex buffers they point into are the graphic's own and stay valid until
  // the frame is rendered.
  virtual void Submit(UiDrawContext& context) = 0;

 private:
  glm::vec4 stateTint_{1.0f};
  UiFrame frame_;
  float canvasScale_ = 1.0f;
  bool squeezed_ = false;
  glm::mat4 squeezedToCanvas_{1.0f};
};

}  // namespace engine
