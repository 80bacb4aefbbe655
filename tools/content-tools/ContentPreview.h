#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/ContentBuilder.h"
#include "content/ContentDefinitions.h"
#include "engine/math/CameraMath.h"
#include "engine/render/PixelBuffer.h"

namespace engine {
class GameObject;
class Mesh;
class Material;
class Renderer;
class RenderTexture;
}  // namespace engine

// Offscreen pictures of built content: a set on its shelf from the set framing, a pencil above
// its target, a cutter, the five colour variants of a set. Template objects are inactive, so they
// are drawn here directly rather than through the scene's render world.
class ContentPreview {
 public:
  ContentPreview(const Content& content, const ContentTemplates& templates,
                 engine::Renderer& renderer, engine::RenderTexture& target);

  const engine::PixelBuffer& Shelf(std::size_t set);
  const engine::PixelBuffer& PencilAndTarget(std::size_t set, std::size_t pencil);
  const engine::PixelBuffer& CutterPicture(std::size_t set, std::size_t pencil, std::size_t phase);
  const engine::PixelBuffer& Colours(std::size_t set);

  // The camera the shelf picture is taken with, for finding where the pencils land.
  engine::CameraView ShelfCamera() const;
  // Each pixel as a deuteranope sees it.
  static void SimulateDeuteranopia(engine::PixelBuffer& pixels);

 private:
  // Every mesh below `object`, inactive ones included, placed by `world` times its own matrix.
  void DrawHierarchy(const engine::GameObject& object, const glm::mat4& world,
                     const std::shared_ptr<engine::Material>& lacquer = nullptr,
                     const std::shared_ptr<engine::Material>& core = nullptr);
  void DrawEnvironment();
  const engine::PixelBuffer& Finish(const engine::CameraView& camera);
  engine::CameraView CloseCamera(glm::vec3 centre, float height) const;

  const Content& content_;
  const ContentTemplates& templates_;
  engine::Renderer& renderer_;
  engine::RenderTexture& target_;
  engine::PixelBuffer pixels_;
  std::vector<std::shared_ptr<engine::Mesh>> boxes_;
  std::vector<std::shared_ptr<engine::Material>> boxMaterials_;
  std::shared_ptr<engine::Material> targetMaterial_;
};
