// Frames per second drawn offscreen at 540×960 (the portrait phone size) with three dynamic
// meshes of 2,048 vertices rewritten every frame, the load of carving one pencil's three parts.
// Also counts heap allocations per frame, which must stay at zero once warmed up.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/CameraMath.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "support/AllocationCounter.h"

namespace {

// Each frame reshapes three tubes on the CPU, passes them to their meshes, queues a draw for each
// and renders them into an offscreen target, then waits for GL to finish. The triangle list is
// built once from the same ring and angle layout the vertices use, so the two functions must agree
// on the index order. One lambda does the whole frame for both the warm-up and the measured loop,
// so they run identical work.
constexpr int kRings = 64;
constexpr int kAround = 32;  // kRings × kAround = 2,048 vertices

// A tube along x whose radius ripples with the phase, like a part being carved.
void ShapeTube(float phase, std::vector<glm::vec3>& vertices) {
  // clear() keeps the capacity, so refilling the caller's reserved vector allocates nothing.
  vertices.clear();
  for (int ring = 0; ring < kRings; ++ring) {
    // Dividing by kRings - 1 puts the first ring at x = -3 and the last exactly at 3.
    const float x = -3.0f + 6.0f * static_cast<float>(ring) / (kRings - 1);
    const float radius = 0.4f + 0.1f * std::sin(phase + x * 3.0f);
    for (int k = 0; k < kAround; ++k) {
      // Dividing by kAround stops one step short of the full turn, so no vertex is doubled at the
      // seam; the triangles close it instead.
      const float angle = 6.2831853f * static_cast<float>(k) / kAround;
      vertices.push_back({x, radius * std::cos(angle), radius * std::sin(angle)});
    }
  }
}

// Two triangles for each of the 63 × 32 quads between neighbouring rings, 12,096 indices in all;
// the tube's ends stay open. The modulo joins the last vertex of a ring to its first: for ring 0
// and k = 31, a = 31, b = 0, c = 63 and d = 32.
std::vector<int> TubeTriangles() {
  std::vector<int> triangles;
  for (int ring = 0; ring + 1 < kRings; ++ring) {
    for (int k = 0; k < kAround; ++k) {
      const int a = ring * kAround + k;
      const int b = ring * kAround + (k + 1) % kAround;
      const int c = a + kAround;
      const int d = b + kAround;
      triangles.insert(triangles.end(), {a, c, d, a, d, b});
    }
  }
  return triangles;
}

void BM_DynamicMeshesOffscreen(benchmark::State& state) {
  // Declared before the target, renderer, meshes and materials, so it is destroyed after them.
  auto window = engine::Window::Create({.vsync = false, .hidden = true});
  if (!window) {
    state.SkipWithError("no display or GL context");
    return;
  }
  engine::RenderTexture target;
  engine::Renderer renderer;
  if (!renderer.Initialize(window->gles()) || !target.Create(540, 960, 4)) {
    state.SkipWithError("renderer or target could not be created");
    return;
  }
  engine::CameraView camera;
  camera.position = {0.0f, 0.0f, -8.0f};
  camera.pixelWidth = 540.0f;
  camera.pixelHeight = 960.0f;
  const std::vector<int> triangles = TubeTriangles();
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  std::vector<engine::Material> materials(3);
  for (int i = 0; i < 3; ++i) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->MarkDynamic();
    meshes.push_back(mesh);
  }
  // The banded core's fragment load, registered the way the game registers its shader.
  materials[2] = engine::Material(
      engine::Shader::Register({.name = "Bench/Banded",
                                .properties = {{"_Height1", engine::ShaderPropertyType::Float},
                                               {"_Height2", engine::ShaderPropertyType::Float},
                                               {"_Height3", engine::ShaderPropertyType::Float}},
                                .vertexFiles = {"Lit.vert"},
                                .fragmentFiles = {"Lighting.glsl", "Pencil.frag"}}));
  std::vector<glm::vec3> vertices;
  vertices.reserve(kRings * kAround);
  float phase = 0.0f;
  // Captures by reference, so the phase and the vertex buffer carry over from one frame to the
  // next.
  const auto frame = [&] {
    phase += 0.05f;
    for (int i = 0; i < 3; ++i) {
      ShapeTube(phase + static_cast<float>(i), vertices);
      engine::Mesh& mesh = *meshes[static_cast<std::size_t>(i)];
      mesh.SetVertices(vertices);
      // The topology never changes, so the triangles are set only on a mesh's first frame, which
      // falls in the warm-up.
      if (mesh.triangles().empty())
        mesh.SetTriangles(triangles);
      mesh.RecalculateNormals();
      const glm::mat4 world =
          glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.5f * static_cast<float>(i - 1), 0.0f));
      renderer.Draw(meshes[static_cast<std::size_t>(i)], 0, materials[static_cast<std::size_t>(i)],
                    world);
    }
    renderer.Render(camera, {0.2f, 0.2f, 0.25f, 1.0f}, &target);
    glFinish();  // count the rasterising, not only the submission
  };
  for (int warm = 0; warm < 10; ++warm)
    frame();
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    frame();
  }
  // kIsRate divides the frame count by the elapsed time, which UseRealTime makes wall time, so
  // waiting in glFinish counts too.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                   static_cast<double>(state.iterations());
  state.counters["uploads/frame"] = renderer.stats().meshUploads;
}
BENCHMARK(BM_DynamicMeshesOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
