#pragma once

#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

// The unit normal of triangle (a, b, c) formed exactly as the mesh's own normal recalculation
// forms it, and whether the triangle has an area at all (one without adds nothing to its
// vertices). The carved parts and the shavings refresh their normals face by face from this, so
// the result keeps the bits of a full recalculation.
inline void FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       glm::vec3& normal, std::uint8_t& area) {
  const glm::vec3 face = glm::cross(b - a, c - a);
  const float length = glm::length(face);
  area = length > 0.0f ? 1 : 0;
  normal = area != 0 ? face / length : glm::vec3(0.0f);
}
