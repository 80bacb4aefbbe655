/*
 * Collects a frame's draws as items, copies the vertices of particle and quad batches into shared
 * arrays, and sorts the items into drawing order. Items refer to their batch by offset, so sorting
 * moves only the items and never the vertices. Sort must run after the last item is added and
 * before the list is drawn, since it fills in the depths it compares.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Assert.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

// Sequence numbers are unique within a frame, so no two items compare equal and the result does
// not depend on std::sort, which is not stable. View space looks along +z, so a larger depth is
// farther: a transparent item at 10 draws before one at 4.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
  if (a.layer != b.layer)
    return a.layer < b.layer;
  if (a.layer == RenderLayer::Opaque) {
    if (a.queue != b.queue)
      return a.queue < b.queue;
  } else {
    if (a.sortingOrder != b.sortingOrder)
      return a.sortingOrder < b.sortingOrder;
    if (a.layer == RenderLayer::Transparent) {
      if (a.queue != b.queue)
        return a.queue < b.queue;
      if (a.depth != b.depth)
        return a.depth > b.depth;
    }
  }
  return a.sequence < b.sequence;
}

// Integer division drops the remainder: 10 vertices give 10 / 4 * 4 = 8, which is two quads.
template <class Vertex>
std::span<const Vertex> WholeQuads(std::span<const Vertex> vertices) {
  return vertices.first(vertices.size() / 4 * 4);
}

}  // namespace

// The reference is good only until the next item is added, because the vector may move.
DrawItem& DrawList::Add(RenderLayer layer, DrawKind kind, int queue, int sortingOrder) {
  DrawItem& item = items_.emplace_back();
  item.layer = layer;
  item.kind = kind;
  item.queue = queue;
  item.sortingOrder = sortingOrder;
  item.sequence = static_cast<std::uint32_t>(items_.size());
  return item;
}

void DrawList::AddMesh(const GpuMesh* mesh, std::uint32_t first, std::uint32_t count,
                       const Material& material, const glm::mat4& world, glm::vec3 sortPoint,
                       int sortingOrder) {
  DrawItem& item = Add(material.transparent() ? RenderLayer::Transparent : RenderLayer::Opaque,
                       DrawKind::Mesh, material.renderQueue(), sortingOrder);
  item.world = world;
  item.sortPoint = sortPoint;
  // Only the address is kept, so the material must stay alive until the list has been drawn.
  item.material = &material;
  item.mesh = mesh;
  item.first = first;
  item.count = count;
}

void DrawList::AddParticles(std::span<const ParticleVertex> vertices, const Material& material,
                            const GpuTexture* texture, int sortingOrder) {
  const std::span<const ParticleVertex> quads = WholeQuads(vertices);
  if (quads.empty()) {
    return;
  }
  DrawItem& item =
      Add(RenderLayer::Transparent, DrawKind::Particles, material.renderQueue(), sortingOrder);
  glm::vec3 sum(0.0f);
  // One vertex per quad is enough to average the centers. The whole batch sorts by this single
  // point: quads at z 2 and 6 sort as 4.
  for (std::size_t i = 0; i < quads.size(); i += 4)
    sum += quads[i].center;
  item.sortPoint = sum / static_cast<float>(quads.size() / 4);
  item.material = &material;
  item.texture = texture;
  // Taken before the insert, so it is where this batch starts. Only whole quads are ever appended,
  // which keeps it a multiple of 4, as the backend's index arithmetic needs.
  item.first = static_cast<std::uint32_t>(particleVertices_.size());
  item.count = static_cast<std::uint32_t>(quads.size());
  particleVertices_.insert(particleVertices_.end(), quads.begin(), quads.end());
}

void DrawList::AddQuads(std::span<const QuadVertex> vertices, const GpuTexture* texture,
                        const glm::mat4& world, RenderLayer layer, int sortingOrder) {
  const std::span<const QuadVertex> quads = WholeQuads(vertices);
  if (quads.empty()) {
    return;
  }
  ENGINE_ASSERT(layer != RenderLayer::Opaque,
                "Renderer::DrawQuads: quads blend, use UI or Transparent");
  DrawItem& item = Add(layer, DrawKind::Quads, kTransparentQueue, sortingOrder);
  item.world = world;
  // Column 3 of the matrix holds its translation, so the batch sorts by its origin.
  item.sortPoint = glm::vec3(world[3]);
  item.texture = texture;
  item.first = static_cast<std::uint32_t>(quadVertices_.size());
  item.count = static_cast<std::uint32_t>(quads.size());
  quadVertices_.insert(quadVertices_.end(), quads.begin(), quads.end());
}

std::uint32_t DrawList::AddView(const DrawView& view) {
  views_.push_back(view);
  return static_cast<std::uint32_t>(views_.size());
}

void DrawList::AddViewMesh(std::uint32_t view, const GpuMesh* mesh, std::uint32_t first,
                           std::uint32_t count, const Material& material, const glm::mat4& world) {
  ENGINE_ASSERT(view >= 1 && view <= views_.size(),
                "Renderer::DrawInView: the view was not added this frame");
  // UI items keep submission order within a sorting order, so a view's meshes stay together.
  DrawItem& item =
      Add(RenderLayer::UI, DrawKind::Mesh, material.renderQueue(), views_[view - 1].sortingOrder);
  item.world = world;
  item.material = &material;
  item.mesh = mesh;
  item.first = first;
  item.count = count;
  item.view = view;
}

void DrawList::AddViewParticles(std::uint32_t view, std::span<const ParticleVertex> vertices,
                                const Material& material, const GpuTexture* texture) {
  ENGINE_ASSERT(view >= 1 && view <= views_.size(),
                "Renderer::DrawParticlesInView: the view was not added this frame");
  // AddParticles adds nothing when there is no whole quad. Without the size check, the lines below
  // would then move an unrelated earlier item into this view.
  const std::size_t before = items_.size();
  AddParticles(vertices, material, texture, views_[view - 1].sortingOrder);
  if (items_.size() > before) {
    items_.back().layer = RenderLayer::UI;
    items_.back().view = view;
  }
}

// The depth is computed for every item, though only the transparent layer compares it.
void DrawList::Sort(const glm::mat4& view) {
  for (DrawItem& item : items_) {
    item.depth = (view * glm::vec4(item.sortPoint, 1.0f)).z;
  }
  std::sort(items_.begin(), items_.end(), DrawsBefore);
}

void DrawList::Clear() {
  items_.clear();
  particleVertices_.clear();
  quadVertices_.clear();
  // View numbers start again at 1, so a number from before the clear must not be reused.
  views_.clear();
}

}  // namespace engine
