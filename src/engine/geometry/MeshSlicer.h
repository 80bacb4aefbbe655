#pragma once

#include <memory>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Mesh;

// The two pieces of a mesh cut by a plane, each a new mesh in the original's local space. A piece
// keeps the original's sub-meshes in their order and adds one last sub-mesh (index
// original.subMeshCount()) holding the cut face, so a renderer can give the cut face a material of
// its own by listing it last.
struct MeshSlices {
  std::shared_ptr<Mesh> lower;  // the side the plane's normal points away from
  std::shared_ptr<Mesh> upper;  // the side the normal points to
};

// Cuts meshes by planes. Triangles crossing the plane are split (positions, normals and uv are
// interpolated along the cut edges), and every closed loop of the cut is filled by ear clipping,
// so concave sections close correctly; a section with holes (a hollow mesh) is not filled inside
// its outer loop. Cut points are matched by position, so meshes with split vertices (seams, hard
// edges) still give closed caps. A point within a small tolerance of the plane counts as on it,
// which keeps a plane through a vertex or along a face from producing slivers.
class MeshSlicer {
 public:
  // The plane is given in the mesh's local space. Returns nothing when the plane leaves every
  // vertex on one side (touching the mesh, or along one of its faces, counts as missing it).
  static std::optional<MeshSlices> Slice(const Mesh& mesh, glm::vec3 point, glm::vec3 normal);

  // The plane is given in world space; localToWorld places the mesh (any affine matrix, non-uniform
  // scale included).
  static std::optional<MeshSlices> Slice(const Mesh& mesh, const glm::mat4& localToWorld,
                                         glm::vec3 worldPoint, glm::vec3 worldNormal);
};

}  // namespace engine
