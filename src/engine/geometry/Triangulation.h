#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Ear-clips one simple polygon wound counter-clockwise (x right, y up) and appends the triangles
// to out as indices into polygon, each wound counter-clockwise. Concave outlines are handled;
// holes are not. Collinear runs (cut points along a straight side) are kept, so every side of
// the outline is a side of exactly one triangle; where nothing but slivers remain, a zero-area
// triangle is emitted rather than leaving a gap.
void TriangulatePolygon(std::span<const glm::dvec2> polygon, std::vector<int>& out);

// Twice the signed area: positive for counter-clockwise winding.
double SignedDoubleArea(std::span<const glm::dvec2> polygon);

}  // namespace engine
