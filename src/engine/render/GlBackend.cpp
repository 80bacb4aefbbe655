/*
 * Uploads meshes and textures to OpenGL, builds shader programs and draws a sorted DrawList.
 * Uploads are cached by asset address and repeated only when the asset's version changes. Draw
 * prepares programs, batch vertices and frame uniforms first, then walks the items once, changing
 * GL state as the layer or view changes. Initialize must succeed before anything is drawn, and
 * FinishFrame closes each frame by handing over the counters and now and then sweeping the caches.
 * Much of the code relies on state GL remembers between calls, above all the vertex array and
 * program bindings.
 */
#include "engine/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <span>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Caches are swept for assets that died this often (in frames), not every frame.
constexpr std::uint64_t kSweepInterval = 256;

// Storage only grows. With a capacity of 1200 bytes, 900 bytes overwrite the start of the buffer,
// while 1500 allocate it anew. Empty data returns before the bind and leaves the old contents. For
// index data the caller must have the right vertex array bound, since that array records the
// binding.
template <class T>
void UploadBuffer(GLenum target, const GlBufferHandle& buffer, std::span<const T> data,
                  std::size_t& capacity, RenderStats& stats) {
  const std::size_t bytes = data.size_bytes();
  if (bytes == 0) {
    return;
  }
  glBindBuffer(target, buffer.id());
  if (bytes > capacity) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data.data(), GL_DYNAMIC_DRAW);
    capacity = bytes;
    ++stats.bufferAllocations;
  } else {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data.data());
  }
}

// A negative location means the program has no such uniform; these helpers let one drawing path
// serve programs with different uniforms.
void Float(GLint location, float value) {
  if (location >= 0)
    glUniform1f(location, value);
}
void Vec3(GLint location, glm::vec3 value) {
  if (location >= 0)
    glUniform3fv(location, 1, glm::value_ptr(value));
}
void Mat4(GLint location, const glm::mat4& value) {
  if (location >= 0)
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace

bool GlBackend::Initialize(bool gles) {
  if (active_) {
    return true;
  }
  gles_ = gles;
  for (std::size_t i = 0; i < Shader::count(); ++i) {
    const Shader& shader = Shader::At(i);
    // ProgramOf builds the program as a side effect, so this loop is what compiles the built-ins.
    // On failure both lists are emptied, so a later call tries again from the start.
    if (shader.builtIn() && ProgramOf(shader).id() == 0) {
      Log::Error("Renderer: the {} program is needed; rendering stays off", shader.name());
      programs_.clear();
      tried_.clear();
      return false;
    }
  }
  const std::uint8_t white[] = {255, 255, 255, 255};
  whiteTexture_ = GlTextureHandle::Create();
  glBindTexture(GL_TEXTURE_2D, whiteTexture_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and a texture with a single level would count as
  // incomplete under it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  CreateStreamBuffers();
  // Meshes without normals leave attribute 1 disabled and read this constant instead.
  glVertexAttrib3f(1, 0.0f, 0.0f, 0.0f);
  active_ = true;
  return true;
}

// Built-ins are built by Initialize; a registered shader's program the first frame one of its
// materials is drawn, so a kind never drawn costs nothing. One that fails is left empty, logged
// once, and its materials draw nothing.
const GlProgram& GlBackend::ProgramOf(const Shader& shader) {
  const std::size_t index = shader.index();
  // Shaders can be registered after Initialize, so the lists grow to the current count when an
  // index falls outside them.
  if (index >= programs_.size()) {
    programs_.resize(Shader::count());
    tried_.resize(Shader::count(), false);
  }
  GlProgram& program = programs_[index];
  if (!tried_[index]) {
    // Marked before the build, so a failing shader is not compiled and logged again on every
    // frame.
    tried_[index] = true;
    if (!program.Build(gles_, shader)) {
      Log::Error("Renderer: the {} program failed; its materials draw nothing", shader.name());
    }
  }
  return program;
}

const GpuMesh& GlBackend::Upload(const std::shared_ptr<const Mesh>& mesh) {
  // The address alone does not identify a mesh, because memory is reused. The weak owner beside it
  // tells whether the mesh that was uploaded still lives.
  auto [it, inserted] = meshes_.try_emplace(mesh.get());
  GpuMesh& gpu = it->second;
  if (!inserted && gpu.owner.expired()) {
    // A new mesh took the address of one that died since the last sweep.
    gpu = {};
  }
  if (!gpu.vao) {
    gpu.owner = mesh;
    gpu.positions = GlBufferHandle::Create();
    gpu.normals = GlBufferHandle::Create();
    gpu.indices = GlBufferHandle::Create();
    gpu.vao = GlVertexArrayHandle::Create();
  }
  if (gpu.uploaded && gpu.version == mesh->version()) {
    return gpu;
  }
  // The vertex array records the attribute pointers and the index buffer bound below, so it must
  // be bound first and released at the end, before other code binds an index buffer.
  glBindVertexArray(gpu.vao.id());
  UploadBuffer(GL_ARRAY_BUFFER, gpu.positions, std::span(mesh->vertices()), gpu.positionBytes,
               pending_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  // Without one normal per vertex the shaders fall back to face normals (attribute left at zero).
  if (mesh->normals().size() == mesh->vertices().size() && !mesh->normals().empty()) {
    UploadBuffer(GL_ARRAY_BUFFER, gpu.normals, std::span(mesh->normals()), gpu.normalBytes,
                 pending_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  } else {
    // Needed on a repeat upload too: an earlier version of the mesh may have had normals and left
    // the attribute enabled.
    glDisableVertexAttribArray(1);
  }
  static_assert(sizeof(int) == sizeof(GLuint), "indices go to GL as they are stored");
  UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices, std::span(mesh->triangles()), gpu.indexBytes,
               pending_);
  glBindVertexArray(0);
  gpu.version = mesh->version();
  gpu.uploaded = true;
  ++pending_.meshUploads;
  return gpu;
}

// A null texture stays null, and DrawBatch then binds the white one. Otherwise the cache works as
// for meshes: keyed by address, checked by owner, refreshed by version.
const GpuTexture* GlBackend::Upload(const std::shared_ptr<const Texture>& texture) {
  if (!texture) {
    return nullptr;
  }
  auto [it, inserted] = textures_.try_emplace(texture.get());
  GpuTexture& gpu = it->second;
  if (!inserted && gpu.owner.expired()) {
    gpu = {};
  }
  if (gpu.texture && gpu.version == texture->version()) {
    return &gpu;
  }
  const bool alpha = texture->format() == TextureFormat::Alpha8;
  const GLenum format = alpha ? GL_RED : GL_RGBA;
  if (!gpu.texture) {
    gpu.owner = texture;
    gpu.texture = GlTextureHandle::Create();
  }
  glBindTexture(GL_TEXTURE_2D, gpu.texture.id());
  // GL assumes by default that rows start at multiples of 4 bytes. A one-byte format 5 pixels wide
  // would then be read 8 bytes per row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // With an unchanged size the pixels replace the old ones in place; a new size needs new storage.
  if (gpu.width == texture->width() && gpu.height == texture->height()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), format,
                    GL_UNSIGNED_BYTE, texture->pixels().data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->width(), texture->height(), 0,
                 format, GL_UNSIGNED_BYTE, texture->pixels().data());
    gpu.width = texture->width();
    gpu.height = texture->height();
    ++pending_.bufferAllocations;
  }
  const GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gpu.version = texture->version();
  // Tells DrawBatch that the texture has a single channel, which the UI shader is informed of
  // through a uniform.
  gpu.coverage = alpha;
  ++pending_.textureUploads;
  return &gpu;
}

// Each vertex array captures its vertex buffer, through the attribute pointers, and the shared
// index buffer. Later uploads may reallocate the storage, but the buffer names stay the same, so
// this layout is set up only once.
void GlBackend::CreateStreamBuffers() {
  quadIndices_ = GlBufferHandle::Create();
  for (StreamBuffer* stream : {&particleBuffer_, &quadBuffer_}) {
    stream->vbo = GlBufferHandle::Create();
    stream->vao = GlVertexArrayHandle::Create();
  }
  const auto attribute = [](GLuint index, GLint size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // With a buffer bound, GL reads the pointer argument as a byte offset into it, hence the cast.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
  };
  glBindVertexArray(particleBuffer_.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.vbo.id());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.id());
  attribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, center));
  attribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, corner));
  attribute(2, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
  attribute(3, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
  glBindVertexArray(quadBuffer_.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_.vbo.id());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.id());
  attribute(0, 3, sizeof(QuadVertex), offsetof(QuadVertex, position));
  attribute(1, 2, sizeof(QuadVertex), offsetof(QuadVertex, uv));
  attribute(2, 4, sizeof(QuadVertex), offsetof(QuadVertex, color));
  glBindVertexArray(0);
}

// Quad q of either batch uses indices 6q..6q+5 over its vertices 4q..4q+3, so one index buffer
// serves both and an item starting at vertex 4q starts at index 6q.
void GlBackend::EnsureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity_) {
    return;
  }
  // Growing at least twofold keeps reallocations rare: with room for 100 quads, a request for 101
  // makes room for 200.
  const std::size_t capacity = std::max<std::size_t>(quads, quadIndexCapacity_ * 2);
  indexScratch_.resize(capacity * 6);
  for (std::size_t q = 0; q < capacity; ++q) {
    const auto v = static_cast<std::uint32_t>(q * 4);
    // Two triangles that share the diagonal from the first to the third corner. Quad 1 starts at
    // vertex 4 and gives 4, 5, 6, 4, 6, 7.
    const std::uint32_t quad[] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(std::begin(quad), std::end(quad),
              indexScratch_.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  // With no vertex array bound, the bind below cannot replace the index buffer recorded in one of
  // them.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * 4),
               indexScratch_.data(), GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
  ++pending_.bufferAllocations;
}

// Erasing an entry ends every pointer handed out to it, so this must not run while a list still to
// be drawn refers to one.
void GlBackend::Sweep() {
  std::erase_if(meshes_, [](const auto& entry) { return entry.second.owner.expired(); });
  std::erase_if(textures_, [](const auto& entry) { return entry.second.owner.expired(); });
}

// Skips redundant switches by remembering the last program. This holds only while programs are
// switched through here.
void GlBackend::UseProgram(const GlProgram& program) {
  if (boundProgram_ != program.id()) {
    glUseProgram(program.id());
    boundProgram_ = program.id();
  }
}

// Uniforms belong to a program, so the frame's values go into each one that is built; an id of 0
// marks one that is not built or has failed. The light direction must not be zero, since
// normalizing divides by its length.
void GlBackend::SetFrameUniforms(const CameraView& camera, const glm::mat4& viewProj) {
  const glm::vec3 lightDir = glm::normalize(light_.direction);
  const glm::vec3 lightColor = light_.color * light_.intensity;
  const glm::vec3 right = camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 up = camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  for (const GlProgram& program : programs_) {
    if (program.id() == 0)
      continue;
    UseProgram(program);
    const GlProgram::Uniforms& u = program.uniforms();
    Mat4(u.viewProj, viewProj);
    Vec3(u.lightDir, lightDir);
    Vec3(u.lightColor, lightColor);
    Vec3(u.skyColor, ambient_.sky);
    Vec3(u.groundColor, ambient_.ground);
    Vec3(u.cameraPos, camera.position);
    Vec3(u.cameraRight, right);
    Vec3(u.cameraUp, up);
    if (u.mainTexture >= 0)
      glUniform1i(u.mainTexture, 0);
  }
}

void GlBackend::DrawMesh(const DrawItem& item) {
  const Material& material = *item.material;
  // Indexes the list directly, relying on Draw to have called ProgramOf for every mesh's shader
  // beforehand.
  const GlProgram& program = programs_[material.shader().index()];
  if (program.id() == 0) {
    return;
  }
  UseProgram(program);
  const GlProgram::Uniforms& u = program.uniforms();
  Mat4(u.model, item.world);
  if (u.normalMatrix >= 0) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling: a
    // scale of (2, 1, 1) multiplies a normal's x by 0.5. It is worked out only for programs that
    // use it.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  }
  Float(u.doubleSided, material.doubleSided ? 1.0f : 0.0f);
  const std::span<const glm::vec4> values = material.values();
  const std::vector<int>& locations = program.propertyLocations();
  const auto properties = material.shader().properties();
  // Locations, properties and values share one order, so a single index serves all three. A value
  // that is not a color sits in x.
  for (std::size_t i = 0; i < locations.size(); ++i) {
    if (locations[i] < 0)
      continue;
    if (properties[i].type == ShaderPropertyType::Color) {
      glUniform4fv(locations[i], 1, glm::value_ptr(values[i]));
    } else {
      glUniform1f(locations[i], values[i].x);
    }
  }
  // Culling and depth offset are set both ways for each mesh, so nothing carries over from the
  // item drawn before.
  if (material.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  if (material.depthOffset != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, material.depthOffset);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glBindVertexArray(item.mesh->vao.id());
  // The offset is in bytes and an index takes 4, so first = 36 starts at byte 144.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(item.first) * 4));
  ++pending_.drawCalls;
}

void GlBackend::DrawBatch(const DrawItem& item, const glm::mat4& viewProj,
                          const glm::mat4& uiViewProj) {
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, item.texture ? item.texture->texture.id() : whiteTexture_.id());
  if (item.kind == DrawKind::Particles) {
    const GlProgram& program = programs_[Shader::Particles().index()];
    UseProgram(program);
    // Particles take their camera from the frame uniforms, so inside a view they follow the view's
    // camera. Only the material's color is set here.
    const int color = program.propertyLocations()[0];
    if (color >= 0)
      glUniform4fv(color, 1, glm::value_ptr(item.material->color()));
    glBindVertexArray(particleBuffer_.vao.id());
  } else {
    const GlProgram& program = programs_[Shader::UI().index()];
    UseProgram(program);
    const GlProgram::Uniforms& u = program.uniforms();
    Mat4(u.model, item.world);
    // Set for every quad batch, because the UI layer works in target pixels while the transparent
    // layer goes through the camera.
    Mat4(u.viewProj, item.layer == RenderLayer::UI ? uiViewProj : viewProj);
    Float(u.alphaTexture, item.texture && item.texture->coverage ? 1.0f : 0.0f);
    glBindVertexArray(quadBuffer_.vao.id());
  }
  // Four vertices become six indices: a batch starting at vertex 8 with 8 vertices draws 12
  // indices from index 12, which is byte 48.
  const std::size_t firstIndex = item.first / 4 * 6;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.count / 4 * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(firstIndex * 4));
  ++pending_.drawCalls;
}

void GlBackend::Draw(const DrawList& list, const CameraView& camera, const glm::mat4& view,
                     glm::vec4 background, const RenderTexture* target) {
  // Programs must exist before SetFrameUniforms runs; one built later in the frame would draw
  // without camera or light.
  for (const DrawItem& item : list.items()) {
    if (item.kind == DrawKind::Mesh)
      ProgramOf(item.material->shader());
  }
  const int width = target ? target->width() : static_cast<int>(camera.pixelWidth);
  const int height = target ? target->height() : static_cast<int>(camera.pixelHeight);
  const glm::mat4 viewProj = ProjectionMatrix(camera) * view;
  const glm::mat4 uiViewProj =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);

  // Both batch kinds read the index buffer from its start, so the larger count is enough rather
  // than the sum: 400 particle vertices and 120 quad vertices need 100 quads.
  EnsureQuadIndices(std::max(list.particleVertices().size(), list.quadVertices().size()) / 4);
  UploadBuffer(GL_ARRAY_BUFFER, particleBuffer_.vbo, list.particleVertices(),
               particleBuffer_.capacityBytes, pending_);
  UploadBuffer(GL_ARRAY_BUFFER, quadBuffer_.vbo, list.quadVertices(), quadBuffer_.capacityBytes,
               pending_);

  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->drawFramebuffer() : 0);
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask, so writes must be on for the depth buffer to be cleared.
  glDepthMask(GL_TRUE);
  glClearColor(background.x, background.y, background.z, background.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Front faces wind clockwise as seen by the camera, the left-handed platform's convention.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Alpha gets its own factors so that the target gathers coverage: an alpha of 0.5 over an empty
  // target leaves 0.5, where the color factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  SetFrameUniforms(camera, viewProj);

  RenderLayer layer = RenderLayer::Opaque;
  std::uint32_t inView = 0;
  glDisable(GL_BLEND);
  for (const DrawItem& item : list.items()) {
    // The list must be sorted, because the state only moves forward: blending comes on and depth
    // writes go off when the opaque layer ends, and nothing here turns them back. Transparent
    // items still test against the opaque depth; UI items do not.
    if (item.layer != layer) {
      layer = item.layer;
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      if (layer == RenderLayer::UI)
        glDisable(GL_DEPTH_TEST);
    }
    // Comes after the layer change on purpose. Entering the UI layer turns the depth test off, and
    // EnterView has to turn it on again for the view's meshes.
    if (item.view != inView) {
      inView = item.view;
      if (inView != 0) {
        EnterView(list.view(inView));
      } else {
        LeaveView(width, height);
      }
    }
    if (item.kind == DrawKind::Mesh) {
      DrawMesh(item);
    } else {
      DrawBatch(item, viewProj, uiViewProj);
    }
  }
  // When the last item belongs to a view, the scissor would otherwise stay on and clip the next
  // frame's clear.
  if (inView != 0) {
    LeaveView(width, height);
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// A view's meshes test depth among themselves only: the depth under its rectangle is cleared,
// which the scissor also keeps from reaching the rest of the target. The frame uniforms stay the
// view's afterwards; only UI batches, which set their own matrix, can follow in the frame.
void GlBackend::EnterView(const DrawView& view) {
  const glm::ivec4 v = view.viewport;
  glViewport(v.x, v.y, v.z, v.w);
  glEnable(GL_SCISSOR_TEST);
  glScissor(v.x, v.y, v.z, v.w);
  // The layers after opaque keep depth writes off, and without this line the clear below would
  // have no effect.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  SetFrameUniforms(view.camera, ProjectionMatrix(view.camera) * ViewMatrix(view.camera));
}

// Returns to the state of the UI layer, with neither depth test nor depth writes, because views
// are drawn only in that layer.
void GlBackend::LeaveView(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
}

// The counters gather uploads as well as draw calls since the last call, then start from zero. The
// first sweep comes at the 256th frame.
RenderStats GlBackend::FinishFrame() {
  const RenderStats stats = pending_;
  pending_ = {};
  if (++frame_ % kSweepInterval == 0) {
    Sweep();
  }
  return stats;
}

}  // namespace engine
