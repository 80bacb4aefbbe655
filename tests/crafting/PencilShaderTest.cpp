/*
 * Draws with the pencil shader and reads pixels back to check that four colours land in bands
 * split at three heights along the part's own x axis. The band test runs once for each placement
 * matrix, on a GPU fixture that supplies the renderer, the frame and the pixel lookup. A second
 * test makes a small draw in a hidden GLES window, and the last one checks shader identity and
 * property defaults without drawing.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "crafting/PencilShader.h"
#include "engine/platform/Window.h"
#include "engine/render/GpuFixture.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace {

// The name becomes the suffix of the generated test name, so it may hold just letters, digits and
// underscores.
struct BandCase {
  const char* name;
  glm::mat4 world;
};

class GpuPencilBands : public engine::test::GpuRender,
                       public testing::WithParamInterface<BandCase> {};

// The bands follow the part's own x, whatever the part's placement in the world.
TEST_P(GpuPencilBands, CoreShowsItsFourColoursAtTheirHeights) {
  const auto core = engine::test::MakeQuad(-2.0f, -0.4f, 2.0f, 0.4f);
  engine::Material material(PencilShader::Register());
  material.SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
  material.SetColor("_Color2", {0.0f, 1.0f, 0.0f, 1.0f});
  material.SetColor("_Color3", {0.0f, 0.0f, 1.0f, 1.0f});
  material.SetColor("_Color4", {1.0f, 1.0f, 1.0f, 1.0f});
  // Edges at 1, 0 and −1 cut the quad's x range of −2 … 2 into four bands one unit wide, so the
  // probes below sit half a unit from the nearest edge.
  material.SetFloat("_Height1", 1.0f);
  material.SetFloat("_Height2", 0.0f);
  material.SetFloat("_Height3", -1.0f);
  const glm::mat4& world = GetParam().world;
  renderer_.Draw(core, 0, material, world);
  RenderFrame();
  const struct {
    float localX;
    glm::u8vec4 colour;
  } expected[] = {{1.5f, {255, 0, 0, 255}},
                  {0.5f, {0, 255, 0, 255}},
                  {-0.5f, {0, 0, 255, 255}},
                  {-1.5f, {255, 255, 255, 255}}};
  for (const auto& band : expected) {
    // Standing up and moved, local x 1.5 lands at world (0.3, 1.7, 0). All four probes share world
    // x 0.3 there, so bands taken from world x would give them one colour.
    const glm::vec3 point(world * glm::vec4(band.localX, 0.0f, 0.0f, 1.0f));
    const glm::u8vec4 seen = PixelAt(point);
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(seen[channel], band.colour[channel], 3)
          << "local x " << band.localX << ", channel " << channel;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    GpuPlacements, GpuPencilBands,
    testing::Values(BandCase{"Identity", glm::mat4(1.0f)},
                    BandCase{
                        "StandingUpAndMoved",
                        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.3f, 0.2f, 0.0f)),
                                    glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f))},
                    BandCase{"HalfSize", glm::scale(glm::mat4(1.0f), glm::vec3(0.5f))}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The phone build compiles the same sources under "#version 300 es".
TEST(GpuPencilShaderProfile, BuildsAndDrawsUnderGles3) {
  // Declared before the render target and the renderer so that it is destroyed after them.
  auto window = engine::Window::Create({.gles = true, .vsync = false, .hidden = true});
  if (!window)
    GTEST_SKIP() << "no GLES 3.0 context on this machine";
  engine::RenderTexture target;
  engine::Renderer renderer;
  ASSERT_TRUE(renderer.Initialize(true));
  ASSERT_TRUE(target.Create(16, 16));
  const auto quad = engine::test::MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f);
  const engine::Material core(PencilShader::Register());
  renderer.Draw(quad, 0, core, glm::mat4(1.0f));
  engine::CameraView camera;
  camera.position = {0.0f, 0.0f, -3.0f};
  camera.pixelWidth = camera.pixelHeight = 16.0f;
  renderer.Render(camera, {0.0f, 0.0f, 0.0f, 1.0f}, &target);
  engine::PixelBuffer pixels;
  target.ReadPixels(pixels);
  // The frame is cleared to black, so a red value above 100 near the centre has to come from the
  // quad.
  EXPECT_GT(pixels.At(8, 8).x, 100);
}

TEST(PencilShader, ContentFindsItByNameOnceRegistered) {
  const engine::Shader& shader = PencilShader::Register();
  // Compares addresses: registering again must hand back the same shader, not a second one under
  // the same name.
  EXPECT_EQ(&PencilShader::Register(), &shader);
  const engine::Material core(PencilShader::kName);
  EXPECT_EQ(&core.shader(), &shader);
  EXPECT_EQ(core.GetColor("_Color4"), glm::vec4(1.0f));
  EXPECT_EQ(core.GetFloat("_Height3"), 0.0f);
}

}  // namespace
