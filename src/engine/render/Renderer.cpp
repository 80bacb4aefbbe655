/*
 * Collects a frame's draws in a list and hands them to the GL backend in one go. The Draw and Add
 * calls check their input, upload the mesh or texture they need and append an item; Render then
 * sorts the list, draws it, empties it and keeps the frame's statistics. Submissions must
 * therefore come before the Render call that is to show them. While the backend is inactive,
 * submissions are ignored.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// The list is declared after the backend: items point into the backend's caches.
struct Renderer::State {
  GlBackend backend;
  DrawList list;
  // Statistics of the last frame drawn, kept for stats().
  RenderStats last;
};

Renderer::Renderer() : state_(std::make_unique<State>()) {}

// Defined here because destroying the unique_ptr needs the complete State type.
Renderer::~Renderer() = default;

bool Renderer::Initialize(bool gles) {
  return state_->backend.Initialize(gles);
}

bool Renderer::active() const {
  return state_->backend.active();
}

void Renderer::SetLight(const DirectionalLight& light) {
  state_->backend.SetLight(light);
}

void Renderer::SetAmbient(const AmbientLight& ambient) {
  state_->backend.SetAmbient(ambient);
}

namespace {

// The index range of a sub-mesh worth drawing, or null (a bad index is logged).
const SubMesh* DrawnRange(const Mesh& mesh, int subMesh) {
  if (subMesh < 0 || subMesh >= mesh.subMeshCount()) {
    Log::Error("Renderer::Draw: mesh \"{}\" has no sub-mesh {}", mesh.name, subMesh);
    return nullptr;
  }
  const SubMesh& range = mesh.subMeshes()[static_cast<std::size_t>(subMesh)];
  // Points into the mesh's own sub-mesh array, so it is valid only until that array changes. Empty
  // sub-meshes are normal and give null without a log entry.
  return range.count > 0 ? &range : nullptr;
}

}  // namespace

void Renderer::Draw(const std::shared_ptr<const Mesh>& mesh, int subMesh, const Material& material,
                    const glm::mat4& world, int sortingOrder) {
  State& s = *state_;
  if (!s.backend.active() || !mesh) {
    return;
  }
  const SubMesh* range = DrawnRange(*mesh, subMesh);
  if (range == nullptr) {
    return;
  }
  // The bounds center in world space stands for the whole mesh when sorting. The w of 1 lets the
  // translation apply: center (1,0,0) moved by (0,0,5) gives (1,0,5).
  const glm::vec3 sortPoint(world * glm::vec4(mesh->bounds().center, 1.0f));
  s.list.AddMesh(&s.backend.Upload(mesh), static_cast<std::uint32_t>(range->start),
                 static_cast<std::uint32_t>(range->count), material, world, sortPoint,
                 sortingOrder);
}

// Returns the id that the InView calls take. 0 means no view, and those calls ignore it, so a
// caller can pass the result on without testing it.
std::uint32_t Renderer::AddView(const CameraView& camera, glm::ivec4 viewport, int sortingOrder) {
  State& s = *state_;
  // The viewport's z and w are its width and height.
  if (!s.backend.active() || viewport.z <= 0 || viewport.w <= 0) {
    return 0;
  }
  return s.list.AddView({camera, viewport, sortingOrder});
}

void Renderer::DrawInView(std::uint32_t view, const std::shared_ptr<const Mesh>& mesh, int subMesh,
                          const Material& material, const glm::mat4& world) {
  State& s = *state_;
  if (view == 0 || !s.backend.active() || !mesh) {
    return;
  }
  // All sub-meshes share one uploaded mesh; the range selects which indices this item draws.
  if (const SubMesh* range = DrawnRange(*mesh, subMesh)) {
    s.list.AddViewMesh(view, &s.backend.Upload(mesh), static_cast<std::uint32_t>(range->start),
                       static_cast<std::uint32_t>(range->count), material, world);
  }
}

void Renderer::DrawParticlesInView(std::uint32_t view, std::span<const ParticleVertex> vertices,
                                   const Material& material) {
  State& s = *state_;
  // Fewer than four vertices cannot form a quad, so nothing is added.
  if (view == 0 || !s.backend.active() || vertices.size() < 4) {
    return;
  }
  s.list.AddViewParticles(view, vertices, material, s.backend.Upload(material.mainTexture()));
}

void Renderer::DrawParticles(std::span<const ParticleVertex> vertices, const Material& material,
                             int sortingOrder) {
  State& s = *state_;
  if (!s.backend.active() || vertices.size() < 4) {
    return;
  }
  s.list.AddParticles(vertices, material, s.backend.Upload(material.mainTexture()), sortingOrder);
}

void Renderer::DrawQuads(std::span<const QuadVertex> vertices,
                         const std::shared_ptr<const Texture>& texture, const glm::mat4& world,
                         RenderLayer layer, int sortingOrder) {
  State& s = *state_;
  if (!s.backend.active() || vertices.size() < 4) {
    return;
  }
  s.list.AddQuads(vertices, s.backend.Upload(texture), world, layer, sortingOrder);
}

void Renderer::Render(const CameraView& camera, glm::vec4 background, const RenderTexture* target) {
  State& s = *state_;
  if (!s.backend.active()) {
    // Emptied here too, so that no items are carried over to a later frame.
    s.list.Clear();
    return;
  }
  const glm::mat4 view = ViewMatrix(camera);
  // Sorting needs the view matrix, so it waits until the camera is known; the same matrix is
  // passed on to the backend for drawing.
  s.list.Sort(view);
  s.backend.Draw(s.list, camera, view, background, target);
  // Cleared only after drawing, since the backend reads the items from this list.
  s.list.Clear();
  s.last = s.backend.FinishFrame();
}

// Call after Render and before the window swaps buffers, as the back buffer's contents are
// undefined after a swap.
bool Renderer::ReadBackBuffer(int width, int height, PixelBuffer& out) const {
  if (!state_->backend.active()) {
    return false;
  }
  ReadFramebuffer(0, width, height, out);
  // Alpha is the fourth byte of a pixel, at offsets 3, 7, 11 and so on. Setting it to 255 makes
  // the picture opaque whatever alpha blending left behind.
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
  // SavePng logs its own failures, so its result is passed on as it is.
  return pixels.SavePng(path);
}

// The reference stays valid as long as the renderer, but its values are replaced by the next
// Render with an active backend.
const RenderStats& Renderer::stats() const {
  return state_->last;
}

}  // namespace engine
