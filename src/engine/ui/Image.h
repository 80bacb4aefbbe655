#pragma once

#include <memory>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ShapeGeometry.h"
#include "engine/ui/TextCache.h"

namespace engine {

class Sprite;

enum class ImageShape { Rectangle, RoundedRectangle, Circle, Icon };
enum class ImageType { Simple, Filled };

// A coloured shape filling its rectangle: a plain or rounded rectangle, the largest circle that
// fits, or an icon glyph drawn from the font's icon face. A sprite, when set, is stretched
// over the shape (its rectangle of its texture; the pivot plays no part in placing the image). A
// filled image shows only the part of its rectangle that its fill amount says (rectangles only;
// shape and corners are ignored while filled).
class Image final : public Cloneable<Image, Graphic> {
 public:
  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 0.0f;  // canvas units, for RoundedRectangle
  char32_t icon = 0;          // code point, for Icon
  // A copy of the shape drawn under it, moved by this offset (canvas units) in shadowColor: the
  // bottom shadow that makes a button look pressable. None while the offset is zero; not for
  // icons or filled images.
  glm::vec2 shadowOffset{0.0f};
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.25f};
  std::shared_ptr<const Sprite> sprite;

  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // see ImageFill
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);

 protected:
  void Prepare(float canvasScale) override;
  void Submit(UiDrawContext& context) override;

 private:
  float fillAmount_ = 1.0f;
  std::vector<QuadVertex> vertices_;
  TextCache iconLayout_;
};

}  // namespace engine
