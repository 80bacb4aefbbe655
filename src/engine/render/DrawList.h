#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/CameraMath.h"

#include "engine/render/Renderer.h"

namespace engine {

class Material;
// What the backend uploaded for a mesh or a texture; the list only carries the pointers.
struct GpuMesh;
struct GpuTexture;

enum class DrawKind : std::uint8_t { Mesh, Particles, Quads };

struct DrawItem {
  glm::mat4 world{1.0f};
  glm::vec3 sortPoint{0.0f};  // world space; its view depth orders transparent items
  float depth = 0.0f;
  const Material* material = nullptr;  // meshes and particles
  const GpuMesh* mesh = nullptr;
  const GpuTexture* texture = nullptr;  // batches; null draws plain colour
  std::uint32_t first = 0;              // first index (meshes) or first vertex (batches)
  std::uint32_t count = 0;
  int queue = 0;
  int sortingOrder = 0;
  std::uint32_t sequence = 0;
  std::uint32_t view = 0;  // 1 + index of the view a UI mesh draws in; 0 for the rest
  RenderLayer layer = RenderLayer::Opaque;
  DrawKind kind = DrawKind::Mesh;
};

// A camera drawing over the UI inside a rectangle of the target (pixels, bottom-left origin).
struct DrawView {
  CameraView camera;
  glm::ivec4 viewport{0};  // x, y, width, height
  int sortingOrder = 0;
};

// One frame's draws, in the order they are drawn once sorted, with the vertices of the particle
// and quad batches the items index into. Knows nothing of the GPU. Clear() keeps every buffer's
// capacity, so a steady frame allocates nothing.
class DrawList {
 public:
  // Indices [first, first + count) of the mesh; the material's queue picks the layer.
  void AddMesh(const GpuMesh* mesh, std::uint32_t first, std::uint32_t count,
               const Material& material, const glm::mat4& world, glm::vec3 sortPoint,
               int sortingOrder);
  // Whole quads only (four vertices each); a trailing partial quad is dropped.
  void AddParticles(std::span<const ParticleVertex> vertices, const Material& material,
                    const GpuTexture* texture, int sortingOrder);
  void AddQuads(std::span<const QuadVertex> vertices, const GpuTexture* texture,
                const glm::mat4& world, RenderLayer layer, int sortingOrder);
  // A view and the meshes drawn in it, in the UI layer; the view's number is 1 + its index.
  std::uint32_t AddView(const DrawView& view);
  void AddViewMesh(std::uint32_t view, const GpuMesh* mesh, std::uint32_t first,
                   std::uint32_t count, const Material& material, const glm::mat4& world);
  void AddViewParticles(std::uint32_t view, std::span<const ParticleVertex> vertices,
                        const Material& material, const GpuTexture* texture);

  // Layers in order; opaque by queue then submission; transparent by sorting order, queue, then
  // farthest first from the view; UI by sorting order then submission. Submission order breaks
  // every remaining tie, so a frame draws the same way every time.
  void Sort(const glm::mat4& view);
  void Clear();

  std::span<const DrawItem> items() const { return items_; }
  std::span<const ParticleVertex> particleVertices() const { return particleVertices_; }
  std::span<const QuadVertex> quadVertices() const { return quadVertices_; }
  const DrawView& view(std::uint32_t number) const { return views_[number - 1]; }

 private:
  DrawItem& Add(RenderLayer layer, DrawKind kind, int queue, int sortingOrder);

  std::vector<DrawItem> items_;
  std::vector<ParticleVertex> particleVertices_;
  std::vector<QuadVertex> quadVertices_;
  std::vector<DrawView> views_;
};

}  // namespace engine
