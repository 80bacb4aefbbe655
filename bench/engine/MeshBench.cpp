// Time and heap allocations of the per-frame mesh rewrite that carving does (new positions, then
// normals) on a part-sized mesh, and the time of one break slice of that mesh. The rewrite must
// allocate nothing once the mesh has its size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/geometry/MeshSlicer.h"
#include "engine/render/Mesh.h"
#include "support/AllocationCounter.h"

namespace {

// A pencil part as the game builds it: rings x angle indices, the buffer ordered ring-fastest.
struct Part {
  int rings;
  int around;
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
};

Part MakePart(int rings, int around) {
  Part part{rings, around, {}, {}};
  part.vertices.resize(static_cast<std::size_t>(rings * around));
  const float step = 4.0f / static_cast<float>(rings - 3);
  for (int j = 0; j < around; ++j) {
    const float angle =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(around);
    for (int i = 0; i < rings; ++i) {
      const bool centre = i == 0 || i == rings - 1;
      const float x = i <= 1 ? -8.0f : (i == rings - 1 ? 4.0f : step * static_cast<float>(i - 1));
      const float r = centre ? 0.0f : 1.0f;
      part.vertices[static_cast<std::size_t>(i + j * rings)] = {x, -r * std::cos(angle),
                                                                -r * std::sin(angle)};
    }
  }
  for (int k = 0; k < rings - 1; ++k) {
    for (int l = 0; l < around; ++l) {
      const int n = (l + 1) % around;
      part.triangles.insert(part.triangles.end(),
                            {l * rings + k, n * rings + k + 1, l * rings + k + 1, l * rings + k,
                             n * rings + k, n * rings + k + 1});
    }
  }
  return part;
}

void BM_CarvingRewrite(benchmark::State& state) {
  Part part = MakePart(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  engine::Mesh mesh;
  mesh.SetVertices(part.vertices);
  mesh.SetTriangles(part.triangles);
  mesh.RecalculateNormals();
  int frame = 0;
  long before = 0;
  long frames = 0;
  for (auto _ : state) {
    if (frames == 0) {
      before = bench::AllocationCount();
    }
    // One ring moves inwards a little, as a turning cut does.
    const int ring = 3 + frame++ % (part.rings - 5);
    for (int j = 0; j < part.around; ++j) {
      part.vertices[static_cast<std::size_t>(ring + j * part.rings)] *=
          glm::vec3(1, 0.999f, 0.999f);
    }
    mesh.SetVertices(part.vertices);
    mesh.RecalculateNormals();
    benchmark::DoNotOptimize(mesh.normals().data());
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["vertices"] = static_cast<double>(part.vertices.size());
}
BENCHMARK(BM_CarvingRewrite)->Args({40, 24})->Args({100, 48});

void BM_BreakSlice(benchmark::State& state) {
  Part part = MakePart(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  engine::Mesh mesh;
  mesh.SetVertices(part.vertices);
  mesh.SetTriangles(part.triangles);
  mesh.RecalculateNormals();
  for (auto _ : state) {
    auto slices = engine::MeshSlicer::Slice(mesh, {1.3f, 0, 0}, {1, 0, 0});
    benchmark::DoNotOptimize(slices);
  }
}
BENCHMARK(BM_BreakSlice)->Args({40, 24})->Args({100, 48})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
