/*
 * Turns rectangles, partial fills, rounded corners and circles into vertices, with no state kept
 * between calls: everything goes to the end of the caller's buffer. The public functions work out
 * an outline and pass it down to AppendQuad, AppendRadial or AppendFan, which all end in
 * AppendTriangle, the one place that fixes the winding and pushes vertices. At derives each
 * texture coordinate from the vertex position within the full rectangle, so a shape that covers
 * part of it crops the image instead of squeezing it.
 */
#include "engine/ui/ShapeGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
constexpr float kNoHit = std::numeric_limits<float>::infinity();

// The position is taken as a fraction of the rectangle and applied to uv. An axis of zero size
// would divide by zero, so it uses the fraction 0, which gives uv.min on that axis.
UiVertex At(const Rect& rect, const Rect& uv, glm::vec2 position) {
  const glm::vec2 size = rect.size();
  const glm::vec2 t(size.x != 0.0f ? (position.x - rect.min.x) / size.x : 0.0f,
                    size.y != 0.0f ? (position.y - rect.min.y) / size.y : 0.0f);
  return {position, uv.min + t * uv.size()};
}

// Triangles (a, b, c) are written counter-clockwise whatever order the caller walks in.
void AppendTriangle(const Rect& rect, const Rect& uv, glm::vec2 a, glm::vec2 b, glm::vec2 c,
                    std::vector<UiVertex>& out) {
  // Twice the signed area: negative means clockwise with y up. Triangles of zero area are appended
  // as well, so the vertex count never depends on the size of the shape.
  const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (cross < 0.0f) {
    std::swap(b, c);
  }
  out.push_back(At(rect, uv, a));
  out.push_back(At(rect, uv, b));
  out.push_back(At(rect, uv, c));
}

void AppendQuad(const Rect& rect, const Rect& uv, const Rect& part, std::vector<UiVertex>& out) {
  AppendTriangle(rect, uv, part.min, {part.max.x, part.min.y}, part.max, out);
  AppendTriangle(rect, uv, part.min, part.max, {part.min.x, part.max.y}, out);
}

// The direction of an angle measured clockwise from straight up.
glm::vec2 Direction(float angle) {
  return {std::sin(angle), std::cos(angle)};
}

// Where the ray from the centre at `angle` leaves the rectangle.
glm::vec2 OnEdge(glm::vec2 center, glm::vec2 half, float angle) {
  const glm::vec2 direction = Direction(angle);
  // The distance along the ray to the vertical side it faces; ty is the same for the horizontal
  // side, and the nearer one is where the ray leaves. A ray parallel to a side never meets it, so
  // that distance is infinite and min picks the other.
  const float tx = std::abs(direction.x) > 1e-7f ? half.x / std::abs(direction.x) : kNoHit;
  const float ty = std::abs(direction.y) > 1e-7f ? half.y / std::abs(direction.y) : kNoHit;
  return center + direction * std::min(tx, ty);
}

void AppendRadial(const Rect& rect, const Rect& uv, const ImageFill& fill, float amount,
                  std::vector<UiVertex>& out) {
  const glm::vec2 center = rect.center();
  const glm::vec2 half = 0.5f * rect.size();
  // Origins 0..3 are bottom, right, top, left: half a turn, a quarter, none, three quarters.
  constexpr std::array<float, 4> kStart = {0.5f * kTurn, 0.25f * kTurn, 0.0f, 0.75f * kTurn};
  const float start = kStart[static_cast<std::size_t>(std::clamp(fill.origin, 0, 3))];
  const float sweep = amount * kTurn;
  const float sign = fill.clockwise ? 1.0f : -1.0f;

  // The corners the sweep passes, in the order it passes them; between two consecutive
  // boundary points the outline then follows a single edge, so each fan triangle is exact.
  std::array<float, 4> corners{};
  int cornerCount = 0;
  for (const glm::vec2 corner : {glm::vec2(half.x, half.y), glm::vec2(half.x, -half.y),
                                 glm::vec2(-half.x, -half.y), glm::vec2(-half.x, half.y)}) {
    // How far into the sweep the corner lies, in its direction of travel. fmod keeps the sign of
    // its input, so two whole turns are added first to make it positive. Starting at the right
    // (90°) and going clockwise, the top-right corner of a square (45°) gives -45° + 720°, which
    // wraps to 315°: it is passed last.
    const float along =
        std::fmod(sign * (std::atan2(corner.x, corner.y) - start) + 2.0f * kTurn, kTurn);
    if (along < sweep) {
      // Insertion sort: the corners are visited clockwise from the top-right, which is not the
      // sweep's order when it starts elsewhere or runs counter-clockwise.
      std::size_t slot = static_cast<std::size_t>(cornerCount++);
      for (; slot > 0 && corners[slot - 1] > along; --slot) {
        corners[slot] = corners[slot - 1];
      }
      corners[slot] = along;
    }
  }

  glm::vec2 previous = OnEdge(center, half, start);
  // One pass more than there are corners, the last one ending at the sweep itself. Half a turn
  // clockwise from the top of a square passes the corners at 45° and 135°, giving three triangles
  // that end at 45°, 135° and 180°.
  for (int i = 0; i <= cornerCount; ++i) {
    const float along = i < cornerCount ? corners[static_cast<std::size_t>(i)] : sweep;
    const glm::vec2 next = OnEdge(center, half, start + sign * along);
    AppendTriangle(rect, uv, center, previous, next, out);
    previous = next;
  }
}

// A convex outline drawn as a fan of triangles from its centre.
template <class PointAt>
void AppendFan(const Rect& bounds, const Rect& uv, glm::vec2 center, int count, PointAt pointAt,
               std::vector<UiVertex>& out) {
  // Starting from the last point closes the outline, so count points give exactly count triangles.
  glm::vec2 previous = pointAt(count - 1);
  for (int i = 0; i < count; ++i) {
    const glm::vec2 next = pointAt(i);
    AppendTriangle(bounds, uv, center, previous, next, out);
    previous = next;
  }
}

}  // namespace

void ShapeGeometry::AppendFill(const Rect& rect, const Rect& uv, const ImageFill& fill,
                               std::vector<UiVertex>& out) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0.0f) {
    return;
  }
  Rect part = rect;
  // For the straight fills an origin of 1 grows from the far side, and other values count as 0.
  // With amount 0.25 on a rectangle from x = 0 to 200, origin 0 covers 0 to 50 and origin 1 covers
  // 150 to 200. The quad still gets the full rect, which its texture coordinates are measured
  // against.
  switch (fill.method) {
    case FillMethod::Horizontal:
      if (fill.origin == 1) {
        part.min.x = rect.max.x - amount * rect.size().x;
      } else {
        part.max.x = rect.min.x + amount * rect.size().x;
      }
      AppendQuad(rect, uv, part, out);
      return;
    case FillMethod::Vertical:
      if (fill.origin == 1) {
        part.min.y = rect.max.y - amount * rect.size().y;
      } else {
        part.max.y = rect.min.y + amount * rect.size().y;
      }
      AppendQuad(rect, uv, part, out);
      return;
    case FillMethod::Radial360:
      AppendRadial(rect, uv, fill, amount, out);
      return;
  }
}

void ShapeGeometry::AppendRoundedRect(const Rect& rect, const Rect& uv, float radius,
                                      int cornerSegments, std::vector<UiVertex>& out) {
  const glm::vec2 size = rect.size();
  // The clamp keeps opposite arcs from crossing: at half the shorter side they just meet. The
  // rectangle must not be inverted, since std::clamp needs its upper bound at or above the lower
  // one.
  const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
  const int segments = std::max(cornerSegments, 1);
  const int perCorner = segments + 1;
  // Corners counter-clockwise from the top-right; each arc's angles are measured from +x.
  const std::array<glm::vec2, 4> centers = {
      glm::vec2(rect.max.x - r, rect.max.y - r), glm::vec2(rect.min.x + r, rect.max.y - r),
      glm::vec2(rect.min.x + r, rect.min.y + r), glm::vec2(rect.max.x - r, rect.min.y + r)};
  const auto pointAt = [&](int i) {
    // Each corner owns perCorner consecutive points, both ends of its arc included; the straight
    // sides appear by joining one arc's last point to the next arc's first. With 4 segments, point
    // 7 is corner 1, step 2 of 4, so its angle is 1.5 × 90° = 135°.
    const int corner = i / perCorner;
    const float angle = (static_cast<float>(corner) +
                         static_cast<float>(i % perCorner) / static_cast<float>(segments)) *
                        0.25f * kTurn;
    return centers[static_cast<std::size_t>(corner)] +
           r * glm::vec2(std::cos(angle), std::sin(angle));
  };
  AppendFan(rect, uv, rect.center(), 4 * perCorner, pointAt, out);
}

void ShapeGeometry::AppendCircle(glm::vec2 center, float radius, const Rect& uv, int segments,
                                 std::vector<UiVertex>& out) {
  // Fewer than three sides would enclose no area.
  const int count = std::max(segments, 3);
  const Rect bounds{center - glm::vec2(radius), center + glm::vec2(radius)};
  const auto pointAt = [&](int i) {
    const float angle = static_cast<float>(i) / static_cast<float>(count) * kTurn;
    return center + radius * glm::vec2(std::cos(angle), std::sin(angle));
  };
  AppendFan(bounds, uv, center, count, pointAt, out);
}

}  // namespace engine
