#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "crafting/CraftableType.h"
#include "engine/anim/Curve.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/BasicBehaviour.h"

class Cutter;
class Spiral;

// One concentric carvable part of a pencil: a closed tube along local x whose vertex (ring i,
// angle index j) sits at I(i, j) = i + j·count.x. Ring 0 and ring count.x - 1 are the centres of
// the flat caps (on the axis), ring 1 the bottom rim at -bottom·size.x, rings 2 .. count.x - 2 lie
// at step·(i - 1); only rings 3 .. count.x - 2 are ever carved. Angle index j points along
// radiuses[j] = turns[j]·(0, -1, 0): j = 0 faces down, and j grows turning about +x.
//
// Invariants: count.x >= 5 and count.y >= 4, and all parts of a pencil share count and placement.
class Craftable : public engine::Cloneable<Craftable, BasicBehaviour> {
 public:
  static constexpr int kShavingSlots = 4;
  static constexpr int recalculateEach = 0;

  engine::Ref<engine::MeshFilter> filter;
  engine::Ref<engine::MeshRenderer> rend;
  glm::vec2 size{2.0f, 1.0f};  // carvable length, nominal radius
  float bottom = 2.0f;         // reach below the origin, in multiples of size.x
  glm::ivec2 count{10, 10};    // rings along x, vertices per ring
  float minRadius = 0.0f;      // a turning cut this close to the axis removes the whole ring
  float spiralRadius = 1.0f;
  float spiralLenght = 1.0f;
  float spiralFactor = 0.1f;
  engine::Curve shape;      // radius factor of the cross-section by angle fraction
  float shiftAngle = 0.0f;  // degrees
  CraftableType type = CraftableType::Color;
  float step = 0.0f;  // ring spacing along x
  float turn = 0.0f;  // degrees between neighbouring angle indices
  std::vector<glm::quat> turns;
  std::vector<glm::vec3> radiuses;
  std::shared_ptr<engine::Mesh> mesh;
  std::array<engine::Ref<Spiral>, kShavingSlots> spirals;
  int recalculateFrames = 0;
  float dustMoveMax = 0.25f;
  float dustMove = 0.0f;

  int verticesCount() const { return count.x * count.y; }
  int I(int i, int j) const { return i + j * count.x; }
  // Ring under a world point; not clamped.
  int GetI(glm::vec3 point) const;
  // Angle index facing world down at the part's current turn.
  int GetJ() const;
  bool InRange(int i) const { return i >= 3 && i <= count.x - 2; }
  float GetRange(int i, int j) const;

  // The buffer itself; edits made through it reach the mesh with the next UpdateMesh.
  std::vector<glm::vec3>& GetVertices() { return vertices_; }
  const std::vector<glm::vec3>& GetVertices() const { return vertices_; }
  // Shows a copy of the current mesh and adopts the array as the buffer (moved in, not copied).
  void SetVertices(std::vector<glm::vec3>&& vertices);
  // Writes the buffer into the mesh; normals are recomputed when forced or when
  // recalculateFrames has reached recalculateEach. Bounds stay as they are.
  void UpdateMesh(bool force);
  // Starts a played part from the matching part of a template pencil: a copy of the mesh the
  // template shows, optionally its material, and empty shaving slots.
  void Prepare(const Craftable& basic, bool overrideMaterials);
  void Generate();
  void Default();
  // Authoring hook; parts in play are already generated.
  void Save(std::string_view) {}

  // Per-frame carving with the player's cutter; turned is the degrees the part turned this
  // frame. Returns the carved width, which drives the carving sound.
  float Cut(const Cutter& cutter, float turned);
  // Instant carving with a whole template cutter, used to build a pencil's target.
  void Cut(const Cutter& cutter);
  // Turning cut of ring i at the world point's height; returns the depth cut (0.04 for a touch).
  float CutSym(glm::vec3 point, int i, int j);
  // Flat-face cut of vertex (i, j) at the world point's height; returns the depth cut.
  float CutSide(glm::vec3 point, int i, int j, int currentJ);
  // Throws every growing shaving.
  void StopCut();
  // Accumulated deviation from a target mesh over every ring and every count.y / 4-th angle
  // index, each sample counting at most 0.5.
  float ComputeDelta(const engine::Mesh& targetMesh) const;
  // Closes the part in a cone at the ring under a world point; returns the world point where
  // the break plane goes.
  glm::vec3 Slice(glm::vec3 point);

 private:
  bool OnAxis(const glm::vec3& v) const { return v.y == 0.0f && v.z == 0.0f; }
  float WorldHeight(const glm::vec3& local) const;
  // Widens the range of rings whose normals are due by those the buffer moved since the mesh
  // last took it.
  void MarkMovedRings();
  void UpdateShaving(const Cutter& cutter, int e, int first, int last, float total);
  void MoveShavings(float turned);
  // True when the mesh has the tube's own triangle list, which lets normals be gathered ring by
  // ring instead of through the index list.
  bool TubeTopology() const;
  void RecalculateNormals(bool all);

  std::vector<glm::vec3> vertices_;
  // Unit normal of every tube triangle in index-list order, with whether it has an area; kept
  // between updates so that a cut recomputes only the faces around the rings it moved.
  std::vector<glm::vec3> faceNormals_;
  std::vector<std::uint8_t> faceArea_;
  std::vector<glm::vec3> normals_;
  bool normalsValid_ = false;
  // Rings moved since the normals were last recomputed; empty while low > high. Kept across
  // updates that defer the normals.
  int dirtyLow_ = 1;
  int dirtyHigh_ = 0;
};
