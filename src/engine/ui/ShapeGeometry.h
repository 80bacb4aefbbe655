#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RectLayout.h"

namespace engine {

struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// How much of an image is shown. Origins: horizontal 0 left, 1 right; vertical 0 bottom,
// 1 top; radial 0 bottom, 1 right, 2 top, 3 left (the point on the edge the sweep starts from).
struct ImageFill {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1.0f;  // clamped to [0, 1]
  int origin = 0;
  bool clockwise = true;
};

// Geometry for UI images as triangle lists (three vertices per triangle, counter-clockwise
// with y up) appended to a caller's buffer, so that a buffer reused every frame stops
// allocating once it has grown. Texture coordinates follow the position linearly across `uv`,
// the part of the texture the rectangle shows.
class ShapeGeometry {
 public:
  // The filled part of `rect`. A radial fill sweeps an angle of amount × 360° around the
  // centre, so its share of the area equals `amount` at each quarter turn (each eighth for a
  // square), not in between.
  static void AppendFill(const Rect& rect, const Rect& uv, const ImageFill& fill,
                         std::vector<UiVertex>& out);
  // A rectangle whose corners are quarter circles of `radius` (clamped to half the shorter side),
  // each made of `cornerSegments` straight pieces.
  static void AppendRoundedRect(const Rect& rect, const Rect& uv, float radius, int cornerSegments,
                                std::vector<UiVertex>& out);
  // A regular polygon of `segments` sides approximating the circle; uv spans its bounding square.
  static void AppendCircle(glm::vec2 center, float radius, const Rect& uv, int segments,
                           std::vector<UiVertex>& out);
};

}  // namespace engine
