#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

class Cutter;
namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

// The pulsing band of material the current cutter still has to remove, between the pencil's
// lower surface and the cutter's target edge. Its area is the Cut stage's measure of progress.
//
// The band's vertices are in this object's local space, which is compared with world heights:
// the object is expected to stay unrotated and unscaled.
class Highlight : public engine::Cloneable<Highlight, BasicBehaviour> {
 public:
  Highlight();

  engine::Ref<engine::MeshFilter> filter;
  engine::Ref<engine::MeshRenderer> rend;
  float fadeTime = 1.0f;  // seconds of one fade of the pulse
  // The band's paint while the player has the colour-blind-safe band on (white otherwise), drawn
  // with stripes (BandShader); the palette's bandSafe.
  glm::vec3 safeColor{0.0f, 0.447f, 0.698f};
  std::shared_ptr<engine::Mesh> mesh;
  float area = 0.0f;  // after the latest update; kept while hidden
  int count = 0;      // edge points of the current cutter
  // Row 0 (0 … count − 1) the moving lower edge, row 1 (count … 2·count − 1) the edge points.
  std::vector<glm::vec3> vertices;
  float step = 0.0f;  // the cutter's edge point spacing

  // Rebuilds the band for the template cutter and measures it at once.
  void Show(const Cutter& cutter);
  void Hide();

  // Follows the current pencil's surface at its present turn and measures the band. Runs in the
  // late phase, after the carving and the pencil's turn of the frame.
  void LateUpdate() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Tween fade_;
  std::vector<int> triangles_;
};
