#pragma once

#include <cstdint>
#include <utility>

namespace engine {

enum class GlObjectType : std::uint8_t {
  Buffer,
  VertexArray,
  Texture,
  Framebuffer,
  Renderbuffer,
  Program,
  Shader
};

// Deletes one GL object of the type; the only place the render backend gives names back to GL.
void DeleteGlObject(GlObjectType type, unsigned int id);
// A new name of a type glGen* or glCreateProgram makes (not Shader, whose stage must be given).
unsigned int CreateGlObject(GlObjectType type);

// Sole owner of one GL object name; deletes it when destroyed or given another. Moving hands the
// name over and leaves 0, which deletes nothing, so an empty handle (headless, or never created)
// is safe to destroy without a context. A filled one must die while its context is current:
// owners declare handles after the context they depend on, and objects that reference others
// (vertex arrays their buffers, framebuffers their renderbuffers) after what they reference, so
// they are deleted first.
template <GlObjectType type>
class GlHandle {
 public:
  GlHandle() = default;
  // Takes ownership of a name made elsewhere (glCreateShader).
  explicit GlHandle(unsigned int id) : id_(id) {}
  GlHandle(GlHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  ~GlHandle() { Reset(); }

  static GlHandle Create() {
    static_assert(type != GlObjectType::Shader, "GlHandle: shaders are made for a stage");
    return GlHandle(CreateGlObject(type));
  }

  unsigned int id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

  void Reset() {
    if (id_ != 0) {
      DeleteGlObject(type, id_);
      id_ = 0;
    }
  }

 private:
  unsigned int id_ = 0;
};

using GlBufferHandle = GlHandle<GlObjectType::Buffer>;
using GlVertexArrayHandle = GlHandle<GlObjectType::VertexArray>;
using GlTextureHandle = GlHandle<GlObjectType::Texture>;
using GlFramebufferHandle = GlHandle<GlObjectType::Framebuffer>;
using GlRenderbufferHandle = GlHandle<GlObjectType::Renderbuffer>;
using GlProgramHandle = GlHandle<GlObjectType::Program>;
using GlShaderHandle = GlHandle<GlObjectType::Shader>;

}  // namespace engine
