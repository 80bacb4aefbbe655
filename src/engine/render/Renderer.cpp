#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr std::size_t kProgramCount = 5;
// Caches are swept for assets that died this often (in frames), not every frame.
constexpr std::uint64_t kSweepInterval = 256;

struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  GLuint vao = 0;
  GLuint positions = 0;
  GLuint normals = 0;
  GLuint indices = 0;
  std::uint64_t version = 0;
  bool uploaded = false;
  std::size_t positionBytes = 0;
  std::size_t normalBytes = 0;
  std::size_t indexBytes = 0;
};

struct GpuTexture {
  std::weak_ptr<const Texture> owner;
  GLuint id = 0;
  std::uint64_t version = 0;
  int width = 0;
  int height = 0;
  bool coverage = false;  // single channel: sampled as alpha
};

// A vertex buffer rewritten every frame; it only grows.
struct StreamBuffer {
  GLuint vao = 0;
  GLuint vbo = 0;
  std::size_t capacityBytes = 0;
};

enum class DrawKind : std::uint8_t { Mesh, Particles, Quads };

struct DrawItem {
  glm::mat4 world{1.0f};
  glm::vec3 sortPoint{0.0f};
  float depth = 0.0f;
  const Material* material = nullptr;
  GpuMesh* mesh = nullptr;
  GpuTexture* texture = nullptr;
  std::uint32_t first = 0;  // first index (meshes) or first vertex (batches)
  std::uint32_t count = 0;
  int queue = 0;
  int sortingOrder = 0;
  std::uint32_t sequence = 0;
  RenderLayer layer = RenderLayer::Opaque;
  DrawKind kind = DrawKind::Mesh;
};

// Opaque by queue then submission; transparent by sorting order, queue, then farthest first;
// UI by sorting order then submission. Submission order breaks every remaining tie, so a frame
// draws the same way every time.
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

std::size_t ProgramIndex(ShaderKind kind) {
  return static_cast<std::size_t>(kind);
}

template <class T>
void UploadBuffer(GLenum target, GLuint buffer, std::span<const T> data, std::size_t& capacity,
                  RenderStats& stats) {
  const std::size_t bytes = data.size_bytes();
  if (bytes == 0) {
    return;
  }
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data.data(), GL_DYNAMIC_DRAW);
    capacity = bytes;
    ++stats.bufferAllocations;
  } else {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data.data());
  }
}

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

struct Renderer::State {
  bool active = false;
  std::array<GlProgram, kProgramCount> programs;
  DirectionalLight light;
  AmbientLight ambient;

  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;
  GLuint whiteTexture = 0;

  std::vector<DrawItem> items;
  std::vector<ParticleVertex> particleVertices;
  std::vector<QuadVertex> quadVertices;
  StreamBuffer particleBuffer;
  StreamBuffer quadBuffer;
  GLuint quadIndices = 0;
  std::size_t quadIndexCapacity = 0;  // in quads
  std::vector<std::uint32_t> indexScratch;

  RenderStats pending;
  RenderStats last;
  std::uint64_t frame = 0;
  GLuint boundProgram = 0;

  ~State() {
    if (!active)
      return;
    for (auto& [mesh, gpu] : meshes)
      Release(gpu);
    for (auto& [texture, gpu] : textures)
      glDeleteTextures(1, &gpu.id);
    glDeleteTextures(1, &whiteTexture);
    for (StreamBuffer* stream : {&particleBuffer, &quadBuffer}) {
      glDeleteVertexArrays(1, &stream->vao);
      glDeleteBuffers(1, &stream->vbo);
    }
    glDeleteBuffers(1, &quadIndices);
  }

  static void Release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    const GLuint buffers[] = {gpu.positions, gpu.normals, gpu.indices};
    glDeleteBuffers(3, buffers);
    gpu = {};
  }

  GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  GpuTexture* Upload(const std::shared_ptr<const Texture>& texture);
  void CreateStreamBuffers();
  void EnsureQuadIndices(std::size_t quads);
  void Sweep();
  void UseProgram(const GlProgram& program);
  void SetFrameUniforms(const CameraView& camera, const glm::mat4& viewProj);
  void DrawMesh(const DrawItem& item);
  void DrawBatch(const DrawItem& item, const glm::mat4& viewProj, const glm::mat4& uiViewProj);
};

GpuMesh& Renderer::State::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto [it, inserted] = meshes.try_emplace(mesh.get());
  GpuMesh& gpu = it->second;
  if (!inserted && gpu.owner.expired()) {
    // A new mesh took the address of one that died since the last sweep.
    Release(gpu);
  }
  if (gpu.vao == 0) {
    gpu.owner = mesh;
    glGenVertexArrays(1, &gpu.vao);
    GLuint buffers[3];
    glGenBuffers(3, buffers);
    gpu.positions = buffers[0];
    gpu.normals = buffers[1];
    gpu.indices = buffers[2];
  }
  if (gpu.uploaded && gpu.version == mesh->version()) {
    return gpu;
  }
  glBindVertexArray(gpu.vao);
  UploadBuffer(GL_ARRAY_BUFFER, gpu.positions, std::span(mesh->vertices()), gpu.positionBytes,
               pending);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  // Without one normal per vertex the shaders fall back to face normals (attribute left at zero).
  if (mesh->normals().size() == mesh->vertices().size() && !mesh->normals().empty()) {
    UploadBuffer(GL_ARRAY_BUFFER, gpu.normals, std::span(mesh->normals()), gpu.normalBytes,
                 pending);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  } else {
    glDisableVertexAttribArray(1);
  }
  static_assert(sizeof(int) == sizeof(GLuint), "indices go to GL as they are stored");
  UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices, std::span(mesh->triangles()), gpu.indexBytes,
               pending);
  glBindVertexArray(0);
  gpu.version = mesh->version();
  gpu.uploaded = true;
  ++pending.meshUploads;
  return gpu;
}

GpuTexture* Renderer::State::Upload(const std::shared_ptr<const Texture>& texture) {
  if (!texture) {
    return nullptr;
  }
  auto [it, inserted] = textures.try_emplace(texture.get());
  GpuTexture& gpu = it->second;
  if (!inserted && gpu.owner.expired()) {
    glDeleteTextures(1, &gpu.id);
    gpu = {};
  }
  if (gpu.id != 0 && gpu.version == texture->version()) {
    return &gpu;
  }
  const bool alpha = texture->format() == TextureFormat::Alpha8;
  const GLenum format = alpha ? GL_RED : GL_RGBA;
  if (gpu.id == 0) {
    gpu.owner = texture;
    glGenTextures(1, &gpu.id);
  }
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (gpu.width == texture->width() && gpu.height == texture->height()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), format,
                    GL_UNSIGNED_BYTE, texture->pixels().data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->width(), texture->height(), 0,
                 format, GL_UNSIGNED_BYTE, texture->pixels().data());
    gpu.width = texture->width();
    gpu.height = texture->height();
    ++pending.bufferAllocations;
  }
  const GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gpu.version = texture->version();
  gpu.coverage = alpha;
  ++pending.textureUploads;
  return &gpu;
}

void Renderer::State::CreateStreamBuffers() {
  glGenVertexArrays(1, &particleBuffer.vao);
  glGenBuffers(1, &particleBuffer.vbo);
  glGenVertexArrays(1, &quadBuffer.vao);
  glGenBuffers(1, &quadBuffer.vbo);
  glGenBuffers(1, &quadIndices);

  const auto attribute = [](GLuint index, GLint size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
  };
  glBindVertexArray(particleBuffer.vao);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  attribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, center));
  attribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, corner));
  attribute(2, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
  attribute(3, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
  glBindVertexArray(quadBuffer.vao);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  attribute(0, 3, sizeof(QuadVertex), offsetof(QuadVertex, position));
  attribute(1, 2, sizeof(QuadVertex), offsetof(QuadVertex, uv));
  attribute(2, 4, sizeof(QuadVertex), offsetof(QuadVertex, color));
  glBindVertexArray(0);
}

// Quad q of either batch uses indices 6q..6q+5 over its vertices 4q..4q+3, so one index buffer
// serves both and an item starting at vertex 4q starts at index 6q.
void Renderer::State::EnsureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity) {
    return;
  }
  const std::size_t capacity = std::max<std::size_t>(quads, quadIndexCapacity * 2);
  indexScratch.resize(capacity * 6);
  for (std::size_t q = 0; q < capacity; ++q) {
    const auto v = static_cast<std::uint32_t>(q * 4);
    const std::uint32_t quad[] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(std::begin(quad), std::end(quad),
              indexScratch.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * 4),
               indexScratch.data(), GL_STATIC_DRAW);
  quadIndexCapacity = capacity;
  ++pending.bufferAllocations;
}

void Renderer::State::Sweep() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.owner.expired()) {
      Release(it->second);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::State::UseProgram(const GlProgram& program) {
  if (boundProgram != program.id()) {
    glUseProgram(program.id());
    boundProgram = program.id();
  }
}

void Renderer::State::SetFrameUniforms(const CameraView& camera, const glm::mat4& viewProj) {
  const glm::vec3 lightDir = glm::normalize(light.direction);
  const glm::vec3 lightColor = light.color * light.intensity;
  const glm::vec3 right = camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 up = camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  for (const GlProgram& program : programs) {
    UseProgram(program);
    const GlProgram::Uniforms& u = program.uniforms();
    Mat4(u.viewProj, viewProj);
    Vec3(u.lightDir, lightDir);
    Vec3(u.lightColor, lightColor);
    Vec3(u.skyColor, ambient.sky);
    Vec3(u.groundColor, ambient.ground);
    Vec3(u.cameraPos, camera.position);
    Vec3(u.cameraRight, right);
    Vec3(u.cameraUp, up);
    if (u.mainTexture >= 0)
      glUniform1i(u.mainTexture, 0);
  }
}

void Renderer::State::DrawMesh(const DrawItem& item) {
  const Material& material = *item.material;
  const GlProgram& program = programs[ProgramIndex(material.shader().kind())];
  UseProgram(program);
  const GlProgram::Uniforms& u = program.uniforms();
  Mat4(u.model, item.world);
  if (u.normalMatrix >= 0) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  }
  Float(u.doubleSided, material.doubleSided ? 1.0f : 0.0f);
  const std::span<const glm::vec4> values = material.values();
  const std::vector<int>& locations = program.propertyLocations();
  const auto properties = material.shader().properties();
  for (std::size_t i = 0; i < locations.size(); ++i) {
    if (locations[i] < 0)
      continue;
    if (properties[i].type == ShaderPropertyType::Color) {
      glUniform4fv(locations[i], 1, glm::value_ptr(values[i]));
    } else {
      glUniform1f(locations[i], values[i].x);
    }
  }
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
  glBindVertexArray(item.mesh->vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(item.first) * 4));
  ++pending.drawCalls;
}

void Renderer::State::DrawBatch(const DrawItem& item, const glm::mat4& viewProj,
                                const glm::mat4& uiViewProj) {
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, item.texture ? item.texture->id : whiteTexture);
  if (item.kind == DrawKind::Particles) {
    const GlProgram& program = programs[ProgramIndex(ShaderKind::Particles)];
    UseProgram(program);
    const int color = program.propertyLocations()[0];
    if (color >= 0)
      glUniform4fv(color, 1, glm::value_ptr(item.material->color()));
    glBindVertexArray(particleBuffer.vao);
  } else {
    const GlProgram& program = programs[ProgramIndex(ShaderKind::UI)];
    UseProgram(program);
    const GlProgram::Uniforms& u = program.uniforms();
    Mat4(u.model, item.world);
    Mat4(u.viewProj, item.layer == RenderLayer::UI ? uiViewProj : viewProj);
    Float(u.alphaTexture, item.texture && item.texture->coverage ? 1.0f : 0.0f);
    glBindVertexArray(quadBuffer.vao);
  }
  const std::size_t firstIndex = item.first / 4 * 6;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.count / 4 * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(firstIndex * 4));
  ++pending.drawCalls;
}

Renderer::Renderer() : state_(std::make_unique<State>()) {}

Renderer::~Renderer() = default;

bool Renderer::Initialize(bool gles) {
  State& s = *state_;
  if (s.active) {
    return true;
  }
  struct Recipe {
    ShaderKind kind;
    std::initializer_list<std::string_view> vertex;
    std::initializer_list<std::string_view> fragment;
  };
  const Recipe recipes[kProgramCount] = {
      {ShaderKind::Standard, {"Lit.vert"}, {"Lighting.glsl", "Standard.frag"}},
      {ShaderKind::Pencil, {"Lit.vert"}, {"Lighting.glsl", "Pencil.frag"}},
      {ShaderKind::UnlitTransparent, {"Unlit.vert"}, {"UnlitTransparent.frag"}},
      {ShaderKind::Particles, {"Particles.vert"}, {"Particles.frag"}},
      {ShaderKind::UI, {"UI.vert"}, {"UI.frag"}},
  };
  const char* names[kProgramCount] = {"Standard", "Custom/Pencil", "Unlit/Transparent", "Particles",
                                      "UI"};
  for (std::size_t i = 0; i < kProgramCount; ++i) {
    ENGINE_ASSERT(ProgramIndex(recipes[i].kind) == i,
                  "Renderer: recipes follow ShaderKind's order");
    if (!s.programs[i].Build(gles, recipes[i].vertex, recipes[i].fragment,
                             Shader::Find(names[i]))) {
      Log::Error("Renderer: the {} program failed; rendering stays off", names[i]);
      for (GlProgram& program : s.programs)
        program.Release();
      return false;
    }
  }
  const std::uint8_t white[] = {255, 255, 255, 255};
  glGenTextures(1, &s.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  s.CreateStreamBuffers();
  // Meshes without normals leave attribute 1 disabled and read this constant instead.
  glVertexAttrib3f(1, 0.0f, 0.0f, 0.0f);
  s.active = true;
  return true;
}

bool Renderer::active() const {
  return state_->active;
}

void Renderer::SetLight(const DirectionalLight& light) {
  state_->light = light;
}

void Renderer::SetAmbient(const AmbientLight& ambient) {
  state_->ambient = ambient;
}

void Renderer::Draw(const std::shared_ptr<const Mesh>& mesh, int subMesh, const Material& material,
                    const glm::mat4& world, int sortingOrder) {
  State& s = *state_;
  if (!s.active || !mesh) {
    return;
  }
  if (subMesh < 0 || subMesh >= mesh->subMeshCount()) {
    Log::Error("Renderer::Draw: mesh \"{}\" has no sub-mesh {}", mesh->name, subMesh);
    return;
  }
  const SubMesh& range = mesh->subMeshes()[static_cast<std::size_t>(subMesh)];
  if (range.count <= 0) {
    return;
  }
  DrawItem& item = s.items.emplace_back();
  item.world = world;
  item.sortPoint = glm::vec3(world * glm::vec4(mesh->bounds().center, 1.0f));
  item.material = &material;
  item.mesh = &s.Upload(mesh);
  item.first = static_cast<std::uint32_t>(range.start);
  item.count = static_cast<std::uint32_t>(range.count);
  item.queue = material.renderQueue();
  item.sortingOrder = sortingOrder;
  item.sequence = static_cast<std::uint32_t>(s.items.size());
  item.layer = material.transparent() ? RenderLayer::Transparent : RenderLayer::Opaque;
  item.kind = DrawKind::Mesh;
}

void Renderer::DrawParticles(std::span<const ParticleVertex> vertices, const Material& material,
                             int sortingOrder) {
  State& s = *state_;
  const std::size_t count = vertices.size() / 4 * 4;
  if (!s.active || count == 0) {
    return;
  }
  DrawItem& item = s.items.emplace_back();
  glm::vec3 sum(0.0f);
  for (std::size_t i = 0; i < count; i += 4)
    sum += vertices[i].center;
  item.sortPoint = sum / static_cast<float>(count / 4);
  item.material = &material;
  item.texture = s.Upload(material.mainTexture());
  item.first = static_cast<std::uint32_t>(s.particleVertices.size());
  item.count = static_cast<std::uint32_t>(count);
  item.queue = material.renderQueue();
  item.sortingOrder = sortingOrder;
  item.sequence = static_cast<std::uint32_t>(s.items.size());
  item.layer = RenderLayer::Transparent;
  item.kind = DrawKind::Particles;
  s.particleVertices.insert(s.particleVertices.end(), vertices.begin(),
                            vertices.begin() + static_cast<std::ptrdiff_t>(count));
}

void Renderer::DrawQuads(std::span<const QuadVertex> vertices,
                         const std::shared_ptr<const Texture>& texture, const glm::mat4& world,
                         RenderLayer layer, int sortingOrder) {
  State& s = *state_;
  const std::size_t count = vertices.size() / 4 * 4;
  if (!s.active || count == 0) {
    return;
  }
  ENGINE_ASSERT(layer != RenderLayer::Opaque,
                "Renderer::DrawQuads: quads blend, use UI or Transparent");
  DrawItem& item = s.items.emplace_back();
  item.world = world;
  item.sortPoint = glm::vec3(world[3]);
  item.texture = s.Upload(texture);
  item.first = static_cast<std::uint32_t>(s.quadVertices.size());
  item.count = static_cast<std::uint32_t>(count);
  item.queue = kTransparentQueue;
  item.sortingOrder = sortingOrder;
  item.sequence = static_cast<std::uint32_t>(s.items.size());
  item.layer = layer;
  item.kind = DrawKind::Quads;
  s.quadVertices.insert(s.quadVertices.end(), vertices.begin(),
                        vertices.begin() + static_cast<std::ptrdiff_t>(count));
}

void Renderer::Render(const CameraView& camera, glm::vec4 background, const RenderTexture* target) {
  State& s = *state_;
  if (!s.active) {
    s.items.clear();
    return;
  }
  const int width = target ? target->width() : static_cast<int>(camera.pixelWidth);
  const int height = target ? target->height() : static_cast<int>(camera.pixelHeight);
  const glm::mat4 view = ViewMatrix(camera);
  const glm::mat4 viewProj = ProjectionMatrix(camera) * view;
  const glm::mat4 uiViewProj =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  for (DrawItem& item : s.items) {
    item.depth = (view * glm::vec4(item.sortPoint, 1.0f)).z;
  }
  std::sort(s.items.begin(), s.items.end(), DrawsBefore);

  s.EnsureQuadIndices(std::max(s.particleVertices.size(), s.quadVertices.size()) / 4);
  UploadBuffer(GL_ARRAY_BUFFER, s.particleBuffer.vbo,
               std::span<const ParticleVertex>(s.particleVertices), s.particleBuffer.capacityBytes,
               s.pending);
  UploadBuffer(GL_ARRAY_BUFFER, s.quadBuffer.vbo, std::span<const QuadVertex>(s.quadVertices),
               s.quadBuffer.capacityBytes, s.pending);

  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->drawFramebuffer() : 0);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(background.x, background.y, background.z, background.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Front faces wind clockwise as seen by the camera, the left-handed platform's convention.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  s.SetFrameUniforms(camera, viewProj);

  RenderLayer layer = RenderLayer::Opaque;
  glDisable(GL_BLEND);
  for (const DrawItem& item : s.items) {
    if (item.layer != layer) {
      layer = item.layer;
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      if (layer == RenderLayer::UI)
        glDisable(GL_DEPTH_TEST);
    }
    if (item.kind == DrawKind::Mesh) {
      s.DrawMesh(item);
    } else {
      s.DrawBatch(item, viewProj, uiViewProj);
    }
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);

  s.items.clear();
  s.particleVertices.clear();
  s.quadVertices.clear();
  s.last = s.pending;
  s.pending = {};
  if (++s.frame % kSweepInterval == 0) {
    s.Sweep();
  }
}

bool Renderer::ReadBackBuffer(int width, int height, PixelBuffer& out) const {
  if (!state_->active) {
    return false;
  }
  ReadFramebuffer(0, width, height, out);
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
    out.rgba[i] = 255;
  }
  return true;
}

bool Renderer::CaptureScreenshot(const std::string& path, int width, int height) const {
  PixelBuffer pixels;
  if (!ReadBackBuffer(width, height, pixels)) {
    Log::Error("Renderer::CaptureScreenshot: no GL context, nothing written to {}", path);
    return false;
  }
  return pixels.SavePng(path);
}

const RenderStats& Renderer::stats() const {
  return state_->last;
}

}  // namespace engine
