#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "crafting/CutterMode.h"
#include "engine/anim/Curve.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/BasicBehaviour.h"

// The carving tool of one phase. Its edge is a row of `count` points along local x, one `step`
// apart, whose heights follow `curve` from -size.y (0) up to 0 (1); the cutter sits under the
// pencil with local y up, so a higher point cuts deeper. Edge point p works on ring
// GetI(edge point 0) + p of every part, which is why `step` must equal the parts' ring spacing.
class Cutter : public engine::Cloneable<Cutter, BasicBehaviour> {
 public:
  engine::Ref<engine::MeshFilter> filter;
  engine::Curve curve;               // height factor in [0, 1] along the edge
  engine::Curve depth;               // forward offset factor along the edge
  glm::vec3 size{2.0f, 1.0f, 0.1f};  // edge length, blade height, blade thickness
  float step = 0.1f;
  float front = 0.9f;  // scale of the back face relative to the edge
  CutterMode mode = CutterMode::Turn;
  int maxSides = -1;  // faces to cut; <= 0 cuts as many as the mode has
  // Throw direction of each edge segment's shaving; 1 to 4 entries (a part has 4 shaving slots).
  std::vector<glm::vec3> directions;
  // Segment e covers edge points edges[e - 1] .. edges[e] - 1 (from 0 for e = 0); the last point
  // belongs to no segment.
  std::vector<int> edges;
  int count = 0;
  std::vector<glm::vec3> shape;  // edge points, local space
  std::shared_ptr<engine::Mesh> mesh;
  glm::vec3 max{0.0f};  // highest edge point (the first of equals), local space; set at start

  // Blade vertex (column, row); columns 0 and count + 1 repeat their neighbours for the end caps.
  int I(int i, int j) const { return i + j * (count + 2); }
  // Builds count, shape, mesh and edges from the parameters; the mesh is not handed to filter.
  void Generate();
  // Authoring hook; cutter data in play is already generated.
  void Save() {}
  // Faces actually cut by a flat-face mode.
  int sides() const;

 protected:
  void Start() override;
};
