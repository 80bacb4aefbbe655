/*
 * Turns a cutter's parameters into edge points, a blade mesh and shaving segments, and finds the
 * edge's highest point. Generate lays out the edge first, because the mesh columns and the
 * segments are counted from it. Start only scans the finished shape and leaves max alone when
 * there are no points.
 */
#include "crafting/Cutter.h"

#include "engine/math/MathUtil.h"

int Cutter::sides() const {
  return maxSides > 0 ? maxSides : static_cast<int>(mode);
}

void Cutter::Start() {
  if (shape.empty()) {
    return;
  }
  max = shape[0];
  for (const glm::vec3& point : shape) {
    if (point.y > max.y) {
      max = point;
    }
  }
}

void Cutter::Generate() {
  // Both ends count: a length of 2.0 at 0.1 a step gives 21 points. At least two are needed, since
  // last is a divisor below.
  const int N = engine::RoundToInt(size.x / step) + 1;
  count = N;
  const float last = static_cast<float>(N - 1);
  shape.resize(static_cast<std::size_t>(N));
  for (int p = 0; p < N; ++p) {
    shape[static_cast<std::size_t>(p)] =
        glm::vec3(step * static_cast<float>(p) - size.x / 2.0f,
                  size.y * (curve.Evaluate(static_cast<float>(p) / last) - 1.0f), 0.0f);
  }

  const int W = N + 2;
  std::vector<glm::vec3> vertices(static_cast<std::size_t>(8 * W));
  const auto at = [&](int c, int r) -> glm::vec3& {
    return vertices[static_cast<std::size_t>(I(c, r))];
  };
  for (int p = 0; p < N; ++p) {
    const glm::vec3 S = shape[static_cast<std::size_t>(p)];
    const float Dz = size.z * depth.Evaluate(static_cast<float>(p) / last);
    const glm::vec3 A(S.x, S.y, Dz);
    const glm::vec3 B(front * S.x, front * S.y - (1.0f - front) * size.y, front * Dz - size.z);
    const glm::vec3 F(front * S.x, -size.y, front * Dz - size.z);
    const glm::vec3 E(S.x, -size.y, Dz);
    // Each profile corner appears twice, so adjoining faces share no vertices and the recalculated
    // normals keep the corners sharp.
    const glm::vec3 rows[8] = {A, B, B, F, F, E, E, A};
    for (int r = 0; r < 8; ++r) {
      at(p + 1, r) = rows[r];
    }
  }
  for (int r = 0; r < 8; ++r) {
    at(0, r) = at(1, r);
    at(N + 1, r) = at(N, r);
  }

  std::vector<int> triangles;
  // Seven strips of N + 1 quads and four cap triangles make 42N + 42 + 12 indices.
  triangles.reserve(static_cast<std::size_t>(42 * N + 54));
  for (int k = 0; k < 7; ++k) {
    for (int l = 0; l <= N; ++l) {
      triangles.insert(triangles.end(), {k * W + l, k * W + l + 1, (k + 1) * W + l + 1});
      triangles.insert(triangles.end(), {k * W + l, (k + 1) * W + l + 1, (k + 1) * W + l});
    }
  }
  triangles.insert(triangles.end(), {0, 2 * W, 4 * W, 0, 4 * W, 6 * W, W - 1, 5 * W - 1, 3 * W - 1,
                                     W - 1, 7 * W - 1, 5 * W - 1});
  mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();

  const auto D = static_cast<int>(directions.size());
  edges.assign(static_cast<std::size_t>(D), 0);
  if (D > 0) {
    const int L = N / D;
    for (int e = 0; e < D - 1; ++e) {
      edges[static_cast<std::size_t>(e)] = L * (e + 1);
    }
    // The last segment takes the remainder: 21 points over three directions give 7, 14 and 20.
    edges[static_cast<std::size_t>(D - 1)] = N - 1;
  }
}
