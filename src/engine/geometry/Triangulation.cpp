#include "engine/geometry/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

namespace engine {

namespace {

double Cross(glm::dvec2 a, glm::dvec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Inside or on the border of the counter-clockwise triangle abc. The coordinates are normalised
// to the unit box before this is called, so one absolute tolerance fits every polygon size.
bool InTriangle(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
  constexpr double kTolerance = 1e-12;
  return Cross(b - a, p - a) >= -kTolerance && Cross(c - b, p - b) >= -kTolerance &&
         Cross(a - c, p - c) >= -kTolerance;
}

}  // namespace

double SignedDoubleArea(std::span<const glm::dvec2> polygon) {
  double sum = 0.0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    sum += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
  }
  return sum;
}

void TriangulatePolygon(std::span<const glm::dvec2> polygon, std::vector<int>& out) {
  if (polygon.size() < 3) {
    return;
  }
  glm::dvec2 low = polygon.front();
  glm::dvec2 high = polygon.front();
  for (const glm::dvec2& p : polygon) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const double size = std::max({high.x - low.x, high.y - low.y, 1e-300});
  std::vector<glm::dvec2> points(polygon.size());
  std::transform(polygon.begin(), polygon.end(), points.begin(),
                 [&](glm::dvec2 p) { return (p - low) / size; });

  std::vector<int> remaining(points.size());
  for (std::size_t i = 0; i < remaining.size(); ++i) {
    remaining[i] = static_cast<int>(i);
  }
  auto emit = [&](std::size_t at) {
    const std::size_t m = remaining.size();
    out.push_back(remaining[(at + m - 1) % m]);
    out.push_back(remaining[at]);
    out.push_back(remaining[(at + 1) % m]);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at));
  };

  while (remaining.size() > 3) {
    const std::size_t m = remaining.size();
    bool clipped = false;
    // Where no clean ear exists (numerical slivers), the flattest corner is clipped instead.
    std::size_t flattest = 0;
    double flattestTurn = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m && !clipped; ++i) {
      const glm::dvec2 a = points[remaining[(i + m - 1) % m]];
      const glm::dvec2 b = points[remaining[i]];
      const glm::dvec2 c = points[remaining[(i + 1) % m]];
      const double turn = Cross(b - a, c - b);
      if (std::abs(turn) < flattestTurn) {
        flattestTurn = std::abs(turn);
        flattest = i;
      }
      if (turn <= 0.0) {
        continue;
      }
      bool blocked = false;
      for (std::size_t k = 0; k < m && !blocked; ++k) {
        const glm::dvec2 p = points[remaining[k]];
        // A vertex sharing a corner's position (a loop touching itself) does not block it.
        if (p == a || p == b || p == c) {
          continue;
        }
        blocked = InTriangle(p, a, b, c);
      }
      if (!blocked) {
        emit(i);
        clipped = true;
      }
    }
    if (!clipped) {
      emit(flattest);
    }
  }
  out.insert(out.end(), remaining.begin(), remaining.end());
}

}  // namespace engine
