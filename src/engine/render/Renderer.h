#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/CameraMath.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// Where a draw lands in the frame: opaque geometry, then transparent geometry back to front, then
// the screen-space UI on top.
enum class RenderLayer : std::uint8_t { Opaque, Transparent, UI };

// A corner of a textured quad: four consecutive vertices, in order around the quad, make one.
// UI quads are in pixels (bottom-left origin) before the item's matrix; world quads (3D text) are
// in the local space the matrix places.
struct QuadVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

// A corner of a camera-facing particle: four consecutive vertices share the centre (world space);
// corner is the offset in the camera's right/up plane, already sized and turned.
struct ParticleVertex {
  glm::vec3 center{0.0f};
  glm::vec2 corner{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

struct DirectionalLight {
  glm::vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels, world space
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
};

// Hemisphere ambient: faces turned up get the sky colour, faces turned down the ground colour.
struct AmbientLight {
  glm::vec3 sky{0.45f, 0.47f, 0.5f};
  glm::vec3 ground{0.25f, 0.24f, 0.22f};
};

// What the last Render() did, for tests and benchmarks.
struct RenderStats {
  int drawCalls = 0;
  int meshUploads = 0;        // meshes whose data went to the GPU this frame
  int bufferAllocations = 0;  // GPU buffers (re)sized this frame; zero in steady state
  int textureUploads = 0;
};

// Collects the frame's draws into a draw list and hands it, sorted, to the GL backend (OpenGL 3.3
// core / GLES 3.0). Until Initialize() succeeds (the headless form: no window, no context) every
// call is accepted and nothing touches GL.
//
// Each frame, callers add draws and then Render() draws and empties the list. Meshes and textures
// are uploaded on first use and again only when their version() changed, in place when the size
// is unchanged. Pointers given to Draw* must stay valid until Render() returns. In steady state a
// frame allocates nothing: the list and the batch buffers keep their capacity.
class Renderer {
 public:
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  // Must run while the GL context is still current (destroy the renderer before the window).
  ~Renderer();

  // Builds the engine shaders' programs in the current context; a registered shader's is built
  // the first frame it is drawn (one that fails is logged and draws nothing). False, logged, and
  // still headless when an engine shader's program fails.
  bool Initialize(bool gles);
  bool active() const;

  void SetLight(const DirectionalLight& light);
  void SetAmbient(const AmbientLight& ambient);

  // Sub-mesh subMesh of the mesh with the material. The material's queue picks the layer.
  void Draw(const std::shared_ptr<const Mesh>& mesh, int subMesh, const Material& material,
            const glm::mat4& world, int sortingOrder = 0);
  // Alpha-blended, in the transparent layer; the material gives the tint and main texture.
  void DrawParticles(std::span<const ParticleVertex> vertices, const Material& material,
                     int sortingOrder = 0);
  // Textured, vertex-coloured quads; a null texture draws plain colour. Single-channel textures
  // are coverage (glyphs). Layer UI draws in pixels over everything; Transparent in the world.
  void DrawQuads(std::span<const QuadVertex> vertices,
                 const std::shared_ptr<const Texture>& texture, const glm::mat4& world,
                 RenderLayer layer, int sortingOrder = 0);

  // A small scene drawn over the UI submitted before it, inside the viewport (x, y, width,
  // height in target pixels from the bottom-left corner) and seen by its own camera, whose pixel
  // size should be the viewport's. Meshes drawn into it test depth only among themselves, so the
  // model shows whole in front of whatever the UI drew there. Returns the view's number for
  // DrawInView, valid until Render(); 0 (and its draws are dropped) while headless or when the
  // viewport is empty.
  std::uint32_t AddView(const CameraView& camera, glm::ivec4 viewport, int sortingOrder = 0);
  // Sub-mesh subMesh of the mesh in a view; world places it in the view camera's space.
  void DrawInView(std::uint32_t view, const std::shared_ptr<const Mesh>& mesh, int subMesh,
                  const Material& material, const glm::mat4& world);
  // Particles in a view, their centres in the view camera's space.
  void DrawParticlesInView(std::uint32_t view, std::span<const ParticleVertex> vertices,
                           const Material& material);

  // Clears to the background, draws the list from the camera and empties the list. The target is
  // the window's back buffer of camera.pixelWidth × pixelHeight pixels when null.
  void Render(const CameraView& camera, glm::vec4 background,
              const RenderTexture* target = nullptr);

  // Reads the back buffer as the last Render() left it (before the swap), fully opaque.
  bool ReadBackBuffer(int width, int height, PixelBuffer& out) const;
  // The back buffer as a PNG file.
  bool CaptureScreenshot(const std::string& path, int width, int height) const;

  const RenderStats& stats() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
