#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/render/Renderer.h"

namespace engine {

class Material;

// A ribbon behind its transform: while emitting, the world position is recorded in the late
// update whenever it has moved minVertexDistance from the last point; each point fades from the
// start to the end width and colour over time seconds and is then dropped. Points live in a
// ring of fixed capacity (the oldest gives way), so recording never allocates.
class Trail : public Cloneable<Trail, Behaviour> {
 public:
  static constexpr int kDefaultCapacity = 256;

  Trail();

  float time = 0.5f;  // seconds a point lives
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  // Transparent draws in world units facing the camera; UI draws in the canvas's pixels.
  RenderLayer layer = RenderLayer::Transparent;
  int sortingOrder = 0;

  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  // Drops every recorded point.
  void Clear();
  int positionCount() const noexcept { return count_; }
  // Oldest first.
  glm::vec3 GetPosition(int index) const;

  // Quads along the points and on to the current position, their sides turned towards viewer
  // (a world point) for world trails; the span lives in the trail's buffer until the next call.
  std::span<const QuadVertex> BuildVertices(glm::vec3 viewer);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Point {
    glm::vec3 position{0.0f};
    double birth = 0.0;
  };
  const Point& At(int index) const;

  std::shared_ptr<Material> material_;
  std::vector<Point> points_;
  std::vector<QuadVertex> vertices_;
  int first_ = 0;
  int count_ = 0;
  // Seconds of scaled time this trail has lived, kept in double so long sessions fade exactly.
  double clock_ = 0.0;
};

}  // namespace engine
