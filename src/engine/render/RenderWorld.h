#pragma once

#include <span>

#include <glm/vec4.hpp>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class Renderer;
class RenderTexture;

// The enabled cameras, lights and mesh renderers of the scene, kept up to date by their
// OnEnable/OnDisable so a frame never walks the hierarchy to find what to draw. Lists are in
// enabling order.
class RenderWorld {
 public:
  static void Add(Camera* camera);
  static void Remove(Camera* camera);
  static void Add(Light* light);
  static void Remove(Light* light);
  static void Add(MeshRenderer* renderer);
  static void Remove(MeshRenderer* renderer);

  static std::span<Camera* const> cameras();
  static std::span<MeshRenderer* const> renderers();

  // Adds draws of a layer above this one (the UI) to the frame's list.
  using Overlay = void (*)(Renderer& renderer);

  // The render hook: draws what the overlay adds, then every enabled renderer the overlay did not
  // claim for a view of its own, from the main camera (or else the first enabled camera) lit by
  // the first enabled light, into the target or the window's back buffer of pixelWidth ×
  // pixelHeight. Headless renderers and scenes without a camera draw nothing and do not run the
  // overlay.
  static void Render(Renderer& renderer, int pixelWidth, int pixelHeight,
                     const RenderTexture* target = nullptr, Overlay overlay = nullptr);
};

}  // namespace engine
