#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Without Initialize() (a headless run) the frame's calls are accepted and nothing reaches GL:
// touching GL here, with no context, would crash.
TEST(Renderer, HeadlessRendererAcceptsAFrameAndDrawsNothing) {
  Renderer renderer;
  EXPECT_FALSE(renderer.active());
  auto mesh = std::make_shared<Mesh>();
  const glm::vec3 vertices[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  const int triangles[] = {0, 1, 2};
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  Material material;
  const ParticleVertex particle[4] = {};
  const QuadVertex quad[4] = {};
  for (int frame = 0; frame < 3; ++frame) {
    renderer.Draw(mesh, 0, material, glm::mat4(1.0f));
    renderer.DrawParticles(particle, material);
    renderer.DrawQuads(quad, nullptr, glm::mat4(1.0f), RenderLayer::UI);
    renderer.Render(CameraView{}, glm::vec4(0.0f));
  }
  EXPECT_EQ(renderer.stats().drawCalls, 0);
  PixelBuffer pixels;
  EXPECT_FALSE(renderer.ReadBackBuffer(4, 4, pixels));
}

}  // namespace
}  // namespace engine
