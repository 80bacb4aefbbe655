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

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// A run of the index buffer drawn with one material: indices [start, start + count).
struct SubMesh {
  int start = 0;
  int count = 0;
};

// Geometry shared by renderers, colliders and the slicer. Setters copy into buffers that keep
// their capacity, so rewriting a mesh of the same size every frame allocates nothing. A change
// bumps version(), which is how the renderer knows to upload it again (and only then); writing
// the contents a buffer already holds is not a change.
//
// All sub-meshes share the vertex arrays and one index buffer, triangles(), in which each
// sub-mesh owns a contiguous range. Sub-mesh i is drawn with the renderer's material i.
class Mesh {
 public:
  std::string name;

  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uv() const { return uv_; }
  // The indices of every sub-mesh, in sub-mesh order.
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  const Bounds& bounds() const { return bounds_; }
  std::uint64_t version() const { return version_; }
  bool dynamic() const { return dynamic_; }

  void SetVertices(std::span<const glm::vec3> vertices);
  void SetNormals(std::span<const glm::vec3> normals);
  void SetUV(std::span<const glm::vec2> uv);

  // Replaces every sub-mesh by one holding these indices and recalculates the bounds, as
  // assigning triangles does on the platform. Indices outside the vertex array are refused with
  // a logged error and leave the mesh as it was.
  void SetTriangles(std::span<const int> triangles);
  // Replaces the indices of one existing sub-mesh (0 <= subMesh < subMeshCount()).
  void SetTriangles(std::span<const int> triangles, int subMesh);
  std::span<const int> GetTriangles(int subMesh) const;
  // Grows with empty sub-meshes or drops the last ones (and their indices).
  void SetSubMeshCount(int count);

  // Empties every array and leaves a single empty sub-mesh; capacity is kept.
  void Clear();

  // Each triangle adds its unit face normal to its three vertex indices; sums are normalised.
  // Vertices are not welded by position.
  void RecalculateNormals();
  void RecalculateBounds();
  void MarkDynamic() { dynamic_ = true; }

 private:
  bool IndicesInRange(std::span<const int> triangles, const char* caller) const;
  void Changed() { ++version_; }

  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uv_;
  std::vector<int> triangles_;
  std::vector<SubMesh> subMeshes_{SubMesh{}};
  // Where RecalculateNormals computes before comparing with normals_, kept to avoid allocating.
  std::vector<glm::vec3> scratchNormals_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
  bool dynamic_ = false;
};

// Fill-your-buffer form of Mesh::RecalculateNormals: normals.size() must equal vertices.size().
// A vertex no triangle touches, or whose face normals cancel, gets the zero vector. Triangles with
// an index outside the vertex array are skipped.
void ComputeNormals(std::span<const glm::vec3> vertices, std::span<const int> triangles,
                    std::span<glm::vec3> normals);

// Axis-aligned box of the points (zero box for none).
Bounds ComputeBounds(std::span<const glm::vec3> points);

}  // namespace engine
