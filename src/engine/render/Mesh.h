#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Axis-aligned box in the mesh's own space.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
};

// Geometry shared by renderers, colliders and the slicer. Setters copy into buffers that keep
// their capacity, so rewriting a mesh of the same size every frame allocates nothing. Every change
// bumps version(), which is how the renderer knows to upload it again (and only then).
class Mesh {
 public:
  std::string name;

  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uv() const { return uv_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const Bounds& bounds() const { return bounds_; }
  std::uint64_t version() const { return version_; }
  bool dynamic() const { return dynamic_; }

  void SetVertices(std::span<const glm::vec3> vertices);
  void SetNormals(std::span<const glm::vec3> normals);
  void SetUV(std::span<const glm::vec2> uv);
  // Recalculates the bounds, as assigning triangles does on the platform.
  void SetTriangles(std::span<const int> triangles);
  void Clear();

  // Each triangle adds its unit face normal to its three vertex indices; sums are normalised.
  // Vertices are not welded by position.
  void RecalculateNormals();
  void RecalculateBounds();
  void MarkDynamic() { dynamic_ = true; }

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uv_;
  std::vector<int> triangles_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
  bool dynamic_ = false;
};

}  // namespace engine
