#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/math/CameraMath.h"
#include "engine/render/GlHandle.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Renderer.h"

namespace engine {

class DrawList;
struct DrawItem;
struct DrawView;
class Mesh;
class Shader;
class RenderTexture;
class Texture;

// A mesh's buffers on the GPU. The vertex array is declared after the buffers it records, so it
// is deleted first.
struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  GlBufferHandle positions;
  GlBufferHandle normals;
  GlBufferHandle indices;
  GlVertexArrayHandle vao;
  std::uint64_t version = 0;
  bool uploaded = false;
  std::size_t positionBytes = 0;
  std::size_t normalBytes = 0;
  std::size_t indexBytes = 0;
};

struct GpuTexture {
  std::weak_ptr<const Texture> owner;
  GlTextureHandle texture;
  std::uint64_t version = 0;
  int width = 0;
  int height = 0;
  bool coverage = false;  // single channel: sampled as alpha
};

// Draws a sorted DrawList with OpenGL 3.3 core / GLES 3.0, using only what both offer. Holds the
// programs (one per shader, by Shader::index()), the GPU copies of meshes and textures and the
// stream buffers of the batches. Every GL object is owned by a handle member, so destroying the
// backend deletes them all; it must happen while the context is current, and an uninitialised
// backend holds none.
class GlBackend {
 public:
  // Builds the engine's own programs in the current context. False, logged, and still inactive
  // when one fails.
  bool Initialize(bool gles);
  bool active() const { return active_; }

  void SetLight(const DirectionalLight& light) { light_ = light; }
  void SetAmbient(const AmbientLight& ambient) { ambient_ = ambient; }

  // Uploaded on first use and again only when version() changed, in place when the size is
  // unchanged. The result stays valid until the next FinishFrame().
  const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  // Null for a null texture.
  const GpuTexture* Upload(const std::shared_ptr<const Texture>& texture);

  // Clears the target (the window's back buffer when null) and draws the sorted list from the
  // camera, whose view matrix is `view`.
  void Draw(const DrawList& list, const CameraView& camera, const glm::mat4& view,
            glm::vec4 background, const RenderTexture* target);

  // The figures of the frame just drawn; starts the next. Now and then frees the GPU copies of
  // meshes and textures that died.
  RenderStats FinishFrame();

 private:
  // A vertex buffer rewritten every frame; it only grows.
  struct StreamBuffer {
    GlBufferHandle vbo;
    GlVertexArrayHandle vao;
    std::size_t capacityBytes = 0;
  };

  const GlProgram& ProgramOf(const Shader& shader);
  void CreateStreamBuffers();
  void EnsureQuadIndices(std::size_t quads);
  void Sweep();
  void UseProgram(const GlProgram& program);
  void SetFrameUniforms(const CameraView& camera, const glm::mat4& viewProj);
  void EnterView(const DrawView& view);
  void LeaveView(int width, int height);
  void DrawMesh(const DrawItem& item);
  void DrawBatch(const DrawItem& item, const glm::mat4& viewProj, const glm::mat4& uiViewProj);

  bool active_ = false;
  bool gles_ = false;
  DirectionalLight light_;
  AmbientLight ambient_;
  std::vector<GlProgram> programs_;
  std::vector<bool> tried_;  // per program: built, or failed and logged
  unsigned int boundProgram_ = 0;

  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  GlTextureHandle whiteTexture_;

  GlBufferHandle quadIndices_;  // shared by both batches' vertex arrays, so declared before them
  std::size_t quadIndexCapacity_ = 0;  // in quads
  std::vector<std::uint32_t> indexScratch_;
  StreamBuffer particleBuffer_;
  StreamBuffer quadBuffer_;

  RenderStats pending_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
