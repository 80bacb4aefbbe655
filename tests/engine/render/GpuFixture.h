#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/math/CameraMath.h"
#include "engine/platform/Window.h"
#include "engine/render/Mesh.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine::test {

// A hidden window's context, a renderer and a small offscreen target. Skips, rather than fails,
// where no display or GL context exists, so unit runs on bare machines still pass.
class GpuFixture : public testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    window_ = Window::Create({.vsync = false, .hidden = true});
    if (!window_) {
      GTEST_SKIP() << "no display or GL 3.3 context; render tests need one (./test runs Xvfb)";
    }
    ASSERT_TRUE(renderer_.Initialize(window_->gles()));
    ASSERT_TRUE(target_.Create(kSize, kSize));
    camera_.position = {0.0f, 0.0f, -5.0f};
    camera_.pixelWidth = kSize;
    camera_.pixelHeight = kSize;
  }

  // Draws the frame's list into the target and reads it back.
  const PixelBuffer& RenderFrame(glm::vec4 background = {0.0f, 0.0f, 0.0f, 1.0f}) {
    renderer_.Render(camera_, background, &target_);
    target_.ReadPixels(pixels_);
    return pixels_;
  }

  // Declared in destruction order: GL objects go before the context that owns them.
  std::unique_ptr<Window> window_;
  RenderTexture target_;
  Renderer renderer_;
  CameraView camera_;
  PixelBuffer pixels_;
};

// Light straight from the camera and no ambient: a face toward the camera shows exactly its
// colour, which makes blended pixels predictable.
class GpuRender : public GpuFixture {
 protected:
  void SetUp() override {
    GpuFixture::SetUp();
    if (IsSkipped())
      return;
    renderer_.SetLight({.direction = {0.0f, 0.0f, 1.0f}});
    renderer_.SetAmbient({.sky = glm::vec3(0.0f), .ground = glm::vec3(0.0f)});
  }

  glm::ivec2 PixelOf(glm::vec3 world) const {
    const glm::vec3 p = WorldToScreenPoint(camera_, world);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  glm::u8vec4 PixelAt(glm::vec3 world) const {
    const glm::ivec2 p = PixelOf(world);
    return pixels_.At(p.x, p.y);
  }
};

// A square in a plane of constant z, facing the camera at −z (front faces wind clockwise as the
// camera sees them), spanning [x0, x1] × [y0, y1].
inline std::shared_ptr<Mesh> MakeQuad(float x0, float y0, float x1, float y1, float z = 0.0f) {
  auto mesh = std::make_shared<Mesh>();
  const std::vector<glm::vec3> vertices{{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}};
  const std::vector<int> triangles{0, 1, 2, 0, 2, 3};
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace engine::test
