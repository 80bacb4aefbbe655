/*
 * Stores a mesh's geometry and derives normals and a bounding box from it. A setter copies its
 * span into a member buffer and raises the version when the contents differ, while the index
 * setters first check their input against the current vertices, so vertices go in before
 * triangles. Sub-mesh ranges lie back to back in one index buffer, and the code that resizes a
 * range keeps them that way. The two free functions do the arithmetic for the Recalculate methods
 * and keep no state of their own.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Copies src over dst unless dst already holds it. vector::assign reuses the capacity, so an
// unchanged size never allocates. Returns whether dst changed.
template <class T>
bool AssignIfDifferent(std::vector<T>& dst, std::span<const T> src) {
  // The size test comes first, so std::equal never reads past the end of dst.
  if (dst.size() == src.size() && std::equal(src.begin(), src.end(), dst.begin())) {
    return false;
  }
  dst.assign(src.begin(), src.end());
  return true;
}

}  // namespace

void ComputeNormals(std::span<const glm::vec3> vertices, std::span<const int> triangles,
                    std::span<glm::vec3> normals) {
  ENGINE_ASSERT(normals.size() == vertices.size(), "ComputeNormals: one normal per vertex");
  std::fill(normals.begin(), normals.end(), glm::vec3(0.0f));
  const auto count = static_cast<int>(vertices.size());
  // Comparing t + 2 with the size drops an incomplete last triangle without unsigned underflow:
  // with 7 indices t takes 0 and 3, and 6 fails because 8 < 7 is false.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t];
    const int b = triangles[t + 1];
    const int c = triangles[t + 2];
    // Mesh checks indices when they are set, but SetVertices can shrink the array afterwards, so
    // they are tested again before use.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      continue;
    }
    // Counter-clockwise corners give the outward side: (0,0,0), (1,0,0), (0,1,0) yield (0,0,1).
    const glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    const float length = glm::length(face);
    // A degenerate triangle has no direction to contribute.
    if (!(length > 0.0f)) {
      continue;
    }
    // The cross product's length is twice the triangle's area; dividing it out makes large and
    // small triangles weigh the same.
    const glm::vec3 unit = face / length;
    normals[a] += unit;
    normals[b] += unit;
    normals[c] += unit;
  }
  for (glm::vec3& n : normals) {
    const float length = glm::length(n);
    n = length > 0.0f ? n / length : glm::vec3(0.0f);
  }
}

Bounds ComputeBounds(std::span<const glm::vec3> points) {
  if (points.empty()) {
    return {};
  }
  // Starting from a real point rather than zero keeps the origin out of a box that does not
  // contain it. Points (0,0,0) and (2,4,6) give center (1,2,3) and extents (1,2,3).
  glm::vec3 low = points.front();
  glm::vec3 high = points.front();
  for (const glm::vec3& p : points) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  return {(low + high) * 0.5f, (high - low) * 0.5f};
}

// Leaves normals and bounds as they were; call RecalculateNormals and RecalculateBounds, or set
// the triangles afterwards, which refreshes the bounds.
void Mesh::SetVertices(std::span<const glm::vec3> vertices) {
  if (AssignIfDifferent(vertices_, vertices)) {
    Changed();
  }
}

void Mesh::SetNormals(std::span<const glm::vec3> normals) {
  if (AssignIfDifferent(normals_, normals)) {
    Changed();
  }
}

void Mesh::SetUV(std::span<const glm::vec2> uv) {
  if (AssignIfDifferent(uv_, uv)) {
    Changed();
  }
}

// Runs before the setters touch the mesh, which is what lets a refused call leave it unchanged. An
// empty span passes.
bool Mesh::IndicesInRange(std::span<const int> triangles, const char* caller) const {
  const auto count = static_cast<int>(vertices_.size());
  const auto bad = std::find_if(triangles.begin(), triangles.end(),
                                [count](int i) { return i < 0 || i >= count; });
  if (bad != triangles.end()) {
    Log::Error("Mesh::{}: mesh '{}' has {} vertices but an index is {}; triangles not set", caller,
               name, count, *bad);
    return false;
  }
  if (triangles.size() % 3 != 0) {
    Log::Error("Mesh::{}: mesh '{}' got {} indices, not a multiple of 3; triangles not set", caller,
               name, triangles.size());
    return false;
  }
  return true;
}

void Mesh::SetTriangles(std::span<const int> triangles) {
  if (!IndicesInRange(triangles, "SetTriangles")) {
    return;
  }
  bool changed = AssignIfDifferent(triangles_, triangles);
  const SubMesh whole{0, static_cast<int>(triangles.size())};
  // The layout is compared separately, because the same indices may so far have been split over
  // several sub-meshes.
  if (subMeshes_.size() != 1 || subMeshes_[0].start != 0 || subMeshes_[0].count != whole.count) {
    subMeshes_.assign(1, whole);
    changed = true;
  }
  if (changed) {
    Changed();
  }
  // Runs even when the indices are the same, since the vertices may have changed since. One call
  // can therefore raise the version twice.
  RecalculateBounds();
}

void Mesh::SetTriangles(std::span<const int> triangles, int subMesh) {
  ENGINE_ASSERT(subMesh >= 0 && subMesh < subMeshCount(),
                "Mesh::SetTriangles: sub-mesh index out of range; call SetSubMeshCount first");
  if (!IndicesInRange(triangles, "SetTriangles")) {
    return;
  }
  SubMesh& range = subMeshes_[static_cast<std::size_t>(subMesh)];
  const auto begin = triangles_.begin() + range.start;
  bool changed = true;
  if (static_cast<std::size_t>(range.count) == triangles.size()) {
    // Must be compared before the copy below overwrites the old indices.
    changed = !std::equal(triangles.begin(), triangles.end(), begin);
    std::copy(triangles.begin(), triangles.end(), begin);
  } else {
    triangles_.erase(begin, begin + range.count);
    // The position is worked out anew because erase invalidated begin.
    triangles_.insert(triangles_.begin() + range.start, triangles.begin(), triangles.end());
    // Taken before range.count is overwritten. With ranges (0,6), (6,3), (9,3), giving sub-mesh 1
    // nine indices makes shift 6 and moves sub-mesh 2 to start 15.
    const int shift = static_cast<int>(triangles.size()) - range.count;
    range.count = static_cast<int>(triangles.size());
    for (std::size_t i = static_cast<std::size_t>(subMesh) + 1; i < subMeshes_.size(); ++i) {
      subMeshes_[i].start += shift;
    }
  }
  if (changed) {
    Changed();
  }
  RecalculateBounds();
}

// The result is a view into triangles_, so it must not be kept across calls that change the
// indices.
std::span<const int> Mesh::GetTriangles(int subMesh) const {
  ENGINE_ASSERT(subMesh >= 0 && subMesh < subMeshCount(), "Mesh::GetTriangles: no such sub-mesh");
  const SubMesh& range = subMeshes_[static_cast<std::size_t>(subMesh)];
  return std::span<const int>(triangles_)
      .subspan(static_cast<std::size_t>(range.start), static_cast<std::size_t>(range.count));
}

void Mesh::SetSubMeshCount(int count) {
  ENGINE_ASSERT(count >= 1, "Mesh::SetSubMeshCount: a mesh has at least one sub-mesh");
  const auto wanted = static_cast<std::size_t>(count);
  if (wanted == subMeshes_.size()) {
    return;
  }
  if (wanted < subMeshes_.size()) {
    // Ranges are contiguous, so the first dropped sub-mesh starts where the kept indices end. This
    // has to be read before subMeshes_ shrinks.
    triangles_.resize(static_cast<std::size_t>(subMeshes_[wanted].start));
  }
  // New sub-meshes are empty ranges at the end of the index buffer; when shrinking, the fill value
  // is not used.
  subMeshes_.resize(wanted, SubMesh{static_cast<int>(triangles_.size()), 0});
  Changed();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  triangles_.clear();
  subMeshes_.assign(1, SubMesh{});
  bounds_ = {};
  // Raises the version even if the mesh was already empty. The name and the dynamic flag stay.
  Changed();
}

void Mesh::RecalculateNormals() {
  // Gives ComputeNormals the one-normal-per-vertex size it asserts.
  scratchNormals_.resize(vertices_.size());
  ComputeNormals(vertices_, triangles_, scratchNormals_);
  // Copied rather than swapped so that normals() keeps living in the same buffer.
  if (AssignIfDifferent(normals_, std::span<const glm::vec3>(scratchNormals_))) {
    Changed();
  }
}

// Uses the whole vertex array, including vertices no triangle refers to.
void Mesh::RecalculateBounds() {
  const Bounds fresh = ComputeBounds(vertices_);
  if (!(fresh == bounds_)) {
    bounds_ = fresh;
    Changed();
  }
}

}  // namespace engine
