/*
 * Builds a box mesh from six face descriptions, each turned into four corners and two triangles,
 * with corners either per face or shared.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <vector>

namespace engine {

std::shared_ptr<Mesh> Primitives::Box(glm::vec3 center, glm::vec3 half, bool splitVertices) {
  // u × v = n for every face, so the corners below run counter-clockwise seen from outside.
  struct Face {
    glm::vec3 n, u, v;
  };
  constexpr std::array<Face, 6> faces{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                       {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                       {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                       {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                       {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                       {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}}};
  // Bit 0 is +x, bit 1 +y and bit 2 +z, the same numbering the shared corners are created in
  // below; the two must stay in step.
  const auto cornerIndex = [](glm::vec3 sign) {
    return (sign.x > 0 ? 1 : 0) | (sign.y > 0 ? 2 : 0) | (sign.z > 0 ? 4 : 0);
  };
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  if (!splitVertices) {
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 sign((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
      vertices.push_back(center + sign * half);
    }
  }
  for (const Face& f : faces) {
    // For the +x face the corners are (1,-1,-1), (1,1,-1), (1,1,1), (1,-1,1), shared indices 1, 3,
    // 7, 5, giving triangles 1,3,7 and 1,7,5.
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
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(vertices);
  // Vertices must already be set, as the indices are checked against them.
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace engine
