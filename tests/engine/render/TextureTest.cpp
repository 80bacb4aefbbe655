/*
 * Checks that a Texture keeps its pixels in memory as tightly packed rows, both when a block is
 * written into part of it and when it is made from a finished picture.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(Texture, RegionLandsAtItsPlaceAndBumpsTheVersion) {
  Texture atlas(4, 3, TextureFormat::Alpha8);
  const auto before = atlas.version();
  // A 2×2 block from a source with rows of 3 bytes (one byte of padding each).
  const std::vector<std::uint8_t> source{1, 2, 99, 3, 4, 99};
  // The last argument is the source stride. Texture rows are 4 bytes, so the block lands at bytes
  // 5, 6 and 9, 10, and the padding value 99 must not appear.
  atlas.SetRegion(1, 1, 2, 2, source, 3);
  const std::vector<std::uint8_t> expected{0, 0, 0, 0,  //
                                           0, 1, 2, 0,  //
                                           0, 3, 4, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(atlas.pixels().begin(), atlas.pixels().end()), expected);
  EXPECT_GT(atlas.version(), before);
}

TEST(Texture, PictureKeepsItsBytesAndFourChannels) {
  const std::vector<std::uint8_t> rgba{1, 2, 3, 4, 5, 6, 7, 8};
  const Texture picture(2, 1, rgba);
  EXPECT_EQ(picture.bytesPerPixel(), 4);
  EXPECT_EQ(std::vector<std::uint8_t>(picture.pixels().begin(), picture.pixels().end()), rgba);
}

}  // namespace
}  // namespace engine
