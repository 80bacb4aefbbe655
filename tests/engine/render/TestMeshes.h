#pragma once

#include <array>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine::test {

// An axis-aligned box wound outwards (cross(b - a, c - a) points out of every face). With split
// vertices each face has four vertices of its own (24 in all), otherwise the 8 corners are shared.
inline Mesh MakeBox(glm::vec3 center, glm::vec3 half, bool splitVertices) {
  struct Face {
    glm::vec3 n, u, v;
  };
  const std::array<Face, 6> faces{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                   {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                   {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                   {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}}};
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  auto cornerIndex = [](glm::vec3 sign) {
    return (sign.x > 0 ? 1 : 0) | (sign.y > 0 ? 2 : 0) | (sign.z > 0 ? 4 : 0);
  };
  if (!splitVertices) {
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 sign((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
      vertices.push_back(center + sign * half);
    }
  }
  for (const Face& f : faces) {
    const std::array<glm::vec3, 4> signs{f.n - f.u - f.v, f.n + f.u - f.v, f.n + f.u + f.v,
                                         f.n - f.u + f.v};
    std::array<int, 4> index{};
    for (int k = 0; k < 4; ++k) {
      if (splitVertices) {
        index[k] = static_cast<int>(vertices.size());
        vertices.push_back(center + signs[k] * half);
      } else {
        index[k] = cornerIndex(signs[k]);
      }
    }
    triangles.insert(triangles.end(), {index[0], index[1], index[2], index[0], index[2], index[3]});
  }
  Mesh mesh;
  mesh.SetVertices(vertices);
  mesh.SetTriangles(triangles);
  return mesh;
}

}  // namespace engine::test
