#include "content-tools/ContentPreview.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "content/ContentBuilder.h"
#include "content/ContentFolder.h"
#include "content/ContentReader.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace {

int Difference(glm::u8vec4 a, glm::u8vec4 b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

// Draws the first set on its shelf and checks, from the content's own geometry and camera rather
// than a stored picture, that every pencil shows where it stands and nothing beside the set does.
TEST(GpuShelfPreview, PencilsCoverTheRegionTheyStandIn) {
  engine::Loop::Reset();
  auto window = engine::Window::Create({.vsync = false, .hidden = true});
  if (!window) {
    GTEST_SKIP() << "no display or GL 3.3 context";
  }
  {
    engine::Renderer renderer;
    ASSERT_TRUE(renderer.Initialize(window->gles()));
    engine::RenderTexture target;
    ASSERT_TRUE(target.Create(270, 480));
    Content content = ContentReader::ReadFolder(AssetsFolder() / "content");
    ContentTemplates templates = ContentBuilder::Build(content);
    ContentPreview preview(content, templates, renderer, target);
    const engine::PixelBuffer& pixels = preview.Shelf(0);
    ASSERT_EQ(pixels.width, 270);

    engine::CameraView camera = preview.ShelfCamera();
    glm::mat4 toClip = engine::ProjectionMatrix(camera) * engine::ViewMatrix(camera);
    auto pixel = [&](glm::vec3 world) {
      glm::vec4 clip = toClip * glm::vec4(world, 1.0f);
      glm::vec2 ndc = glm::vec2(clip) / clip.w;
      return glm::ivec2((ndc + 1.0f) * 0.5f * glm::vec2(pixels.width, pixels.height));
    };
    const SetDefinition& set = content.sets[0];
    glm::quat turn = engine::Euler(set.rotation);
    int covered = 0, samples = 0;
    int left = pixels.width, right = 0;
    for (const auto& pencil : templates.sets[0].pencils) {
      glm::vec3 base = pencil.Get()->transform().localPosition();
      for (float x = -8.0f; x <= 8.0f; x += 2.0f) {
        glm::ivec2 p = pixel(content.scene.setPosition + turn * (base + glm::vec3(x, 0, 0)));
        ASSERT_TRUE(p.x >= 0 && p.x < pixels.width && p.y >= 0 && p.y < pixels.height)
            << "the pencils stand outside the set framing";
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        ++samples;
        // Against the same height well beside the set, where only the backdrop shows.
        glm::u8vec4 backdrop = pixels.At(2, p.y);
        covered += Difference(pixels.At(p.x, p.y), backdrop) > 30 ? 1 : 0;
      }
    }
    EXPECT_GT(covered, samples * 9 / 10) << covered << " of " << samples << " axis points drawn";
    // Beside the outermost pencils, a pencil's width and more away, the backdrop shows.
    int middle = pixel(content.scene.setPosition).y;
    int gap = (right - left) / static_cast<int>(set.pencils.size() - 1);
    EXPECT_LT(Difference(pixels.At(left - gap, middle), pixels.At(2, middle)), 30);
    EXPECT_LT(Difference(pixels.At(right + gap, middle), pixels.At(pixels.width - 3, middle)), 30);
    engine::Loop::Reset();
  }
}

}  // namespace
