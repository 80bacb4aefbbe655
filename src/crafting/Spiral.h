#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

namespace engine {
class Material;
class Mesh;
class MeshCollider;
class MeshFilter;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

// A shaving peeled off by one edge segment of a turning cutter: a strip of 8 rows by `count`
// columns that grows one column per `step` of peeled length and curls because the renderer's
// frame, in which the written columns stay fixed, rolls a little every frame.
//
// Vertex (column c, row r) sits at c + r·count. Rows 0 and 7 hold the right end lowered by the
// thickness, 1 and 2 the lowered left end, 3 and 4 the left end, 5 and 6 the right end; each
// corner twice so every face has vertices of its own. Column 0 is the pointed start and the
// column after `index` always holds the cut's midpoint, which keeps the growing end closed.
class Spiral : public engine::Cloneable<Spiral, BasicBehaviour> {
 public:
  static constexpr float sliceStep = 0.1f;   // most the cut's ends and thickness move per update
  static constexpr float throwTimer = 0.1f;  // seconds without cutting before the throw

  engine::Ref<engine::MeshFilter> filter;  // on the renderer's child object
  engine::Ref<engine::MeshRenderer> rend;  // its object's local space holds the strip
  engine::Ref<engine::Rigidbody> body;     // kinematic while growing
  engine::Ref<engine::MeshCollider> coll;  // shares the renderer's frame; gets the final strip

  glm::vec3 direction{0.0f};  // drift while growing, world velocity once thrown
  float radius = 0.0f;        // coil radius; grows with the peeled length
  float step = 0.0f;          // strip length per column
  int count = 0;              // columns
  float factor = 0.0f;        // growth of the coil per peeled length
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<glm::vec3> vertices;
  int index = 0;  // the column being written
  float lastCutTime = 0.0f;
  glm::vec3 lastLeft{0.0f};  // world space
  glm::vec3 lastRight{0.0f};
  float lastHeight = 0.0f;

  // Sets the strip up at `position` (world), its coil centre one radius along `direction`.
  // A strip always gets at least 2 columns: with fewer, Move would write past its end.
  void Initialize(glm::vec3 direction, float radius, float lenght, float factor, glm::vec3 position,
                  std::shared_ptr<engine::Material> material);
  // Feeds this frame's cut (world points, thickness); without force the values follow the cut
  // by at most sliceStep per call.
  void UpdateCut(glm::vec3 left, glm::vec3 right, float height, bool force);
  // Grows and rolls the strip by the part's turn this frame (degrees) about `center`, the part's
  // world position. False when the strip is full or the cut stopped feeding it: throw it then.
  bool Move(glm::vec3 center, float turn);
  // Releases the strip as a physics body destroyed 3 s later; one that never grew a column is
  // destroyed at once.
  void Throw();
  float GetWidth() const { return lastRight.x - lastLeft.x; }
  int I(int i, int j) const { return i + j * count; }
  void CreateMesh();

 private:
  // Refreshes the faces of columns first … last (face k joins columns k and k + 1), then the
  // normals of the vertices those faces touch. Each vertex sums its faces in the order of the
  // triangle list, so the result equals a full recomputation while costing only the columns a
  // Move has rewritten.
  void RefreshNormals(int first, int last);

  std::vector<int> triangles_;
  // Unit normal of each triangle in list order, and whether it has an area at all.
  std::vector<glm::vec3> faceNormals_;
  std::vector<std::uint8_t> faceArea_;
  std::vector<glm::vec3> normals_;
  bool normalsValid_ = false;
};
