/*
 * Follows an image from a downloaded file to a Sprite, and checks how a sprite's rectangle turns
 * into texture coordinates. The download tests write to or look in the fixture's folder, fetch
 * through a file URL and hand the resulting pixels to Sprite::Create, which returns null for
 * pixels it cannot use. The last test builds sprites directly on one shared texture.
 */
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/PlatformFixture.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using SpriteTest = test::PlatformFixture;

// A request that never completes gives an empty optional; it becomes a result with an error text,
// so the test reports that instead of reading a missing value.
WebRequest::Result Fetch(const std::string& url) {
  return SpriteTest::FetchTexture(url).value_or(WebRequest::Result{{}, "not delivered"});
}

// The pixels stay in memory until a renderer draws the sprite, so no window or GL context is
// opened to make one.
TEST_F(SpriteTest, ADownloadedPngBecomesASpriteOfItsSizeWithoutAGlContext) {
  // 3×2: a red row over a blue one.
  std::vector<unsigned char> pixels;
  for (int i = 0; i < 6; ++i) {
    const bool top = i < 3;
    pixels.insert(pixels.end(), {static_cast<unsigned char>(top ? 255 : 0), 0,
                                 static_cast<unsigned char>(top ? 0 : 255), 255});
  }
  const auto path = folder() / "badge.png";
  // The last argument is the row stride, 3 pixels × 4 bytes = 12. The writer returns 0 on failure,
  // which would otherwise show up later as a failed download.
  ASSERT_NE(stbi_write_png(path.c_str(), 3, 2, 4, pixels.data(), 12), 0);

  const WebRequest::Result result = Fetch("file://" + path.string());
  ASSERT_TRUE(result.ok()) << result.error;
  const std::shared_ptr<Sprite> sprite = Sprite::Create(result.image);
  ASSERT_NE(sprite, nullptr);

  EXPECT_EQ(sprite->size(), glm::vec2(3.0f, 2.0f));
  EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f));
  EXPECT_EQ(sprite->uvMin(), glm::vec2(0.0f));
  EXPECT_EQ(sprite->uvMax(), glm::vec2(1.0f));
  ASSERT_NE(sprite->texture(), nullptr);
  EXPECT_EQ(sprite->texture()->width(), 3);
  EXPECT_EQ(sprite->texture()->height(), 2);
  EXPECT_EQ(sprite->texture()->format(), TextureFormat::RGBA8);
  const auto held = sprite->texture()->pixels();
  // Compared byte for byte, so a flipped row order or swapped channels on the way would fail here.
  EXPECT_EQ(std::vector<unsigned char>(held.begin(), held.end()), pixels);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(SpriteTest, AFailedDownloadMakesNoSpriteAndSaysSo) {
  const WebRequest::Result result = Fetch("file://" + (folder() / "missing.png").string());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(Sprite::Create(result.image), nullptr);
  EXPECT_TRUE(Logged("Sprite::Create"));

  // A 4×4 picture with four channels needs 64 bytes; 10 must be refused before anything reads past
  // the end.
  PixelBuffer truncated{4, 4, std::vector<std::uint8_t>(10)};
  EXPECT_EQ(Sprite::Create(truncated), nullptr);
}

TEST(Sprite, APartOfASharedTextureMapsToItsTextureCoordinates) {
  const auto texture = std::make_shared<Texture>(8, 4);
  const Sprite left(texture, {0, 0, 4, 4}, {0.0f, 0.0f});
  // The rectangle is x, y, width, height in pixels. On the 8×4 texture it starts at (4/8, 2/4) =
  // (0.5, 0.5) and ends at (8/8, 4/4) = (1, 1).
  const Sprite topRight(texture, {4, 2, 4, 2});
  EXPECT_EQ(left.texture(), topRight.texture());
  EXPECT_EQ(left.uvMin(), glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(left.uvMax(), glm::vec2(0.5f, 1.0f));
  EXPECT_EQ(topRight.uvMin(), glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(topRight.uvMax(), glm::vec2(1.0f, 1.0f));
  EXPECT_EQ(topRight.size(), glm::vec2(4.0f, 2.0f));
}

}  // namespace
}  // namespace engine
