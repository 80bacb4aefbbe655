#pragma once

#include <span>

namespace engine {

class ParticleSystem;
class Renderer;
class Trail;

// The enabled particle systems and trails, kept by their OnEnable/OnDisable so drawing never
// walks the hierarchy.
class FxWorld {
 public:
  static void Add(ParticleSystem* system);
  static void Remove(ParticleSystem* system);
  static void Add(Trail* trail);
  static void Remove(Trail* trail);

  static std::span<ParticleSystem* const> systems();
  static std::span<Trail* const> trails();

  // Adds this frame's particle quads and trail ribbons to the renderer's draw list; the render
  // hook calls it after the UI's draws, so the systems the UI's model views drew and claimed are
  // left out, and before RenderWorld::Render draws the frame. World trails turn to face the main
  // camera (or else the first enabled one). Systems without a ParticleSystemRenderer and
  // material, and empty ones, add nothing.
  static void Submit(Renderer& renderer);
};

}  // namespace engine
