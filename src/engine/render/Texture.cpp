/*
 * Keeps a texture's pixels in a buffer sized once, at construction, and copies new data into it.
 * SetPixels and SetRegion both raise version_ after writing, which is how the renderer learns that
 * its uploaded copy is stale.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

Texture::Texture(int width, int height, TextureFormat format)
    : width_(width), height_(height), format_(format) {
  ENGINE_ASSERT(width > 0 && height > 0, "Texture: a texture needs a positive size");
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                 static_cast<std::size_t>(bytesPerPixel()));
}

Texture::Texture(int width, int height, std::span<const std::uint8_t> rgba)
    : Texture(width, height, TextureFormat::RGBA8) {
  // The delegated constructor has already sized the buffer, which SetPixels needs for its size
  // check.
  SetPixels(rgba);
}

void Texture::SetPixels(std::span<const std::uint8_t> pixels) {
  ENGINE_ASSERT(pixels.size() == pixels_.size(),
                "Texture::SetPixels: size differs from the texture's");
  std::copy(pixels.begin(), pixels.end(), pixels_.begin());
  ++version_;
}

void Texture::SetRegion(int x, int y, int width, int height, std::span<const std::uint8_t> source,
                        int stride) {
  ENGINE_ASSERT(x >= 0 && y >= 0 && x + width <= width_ && y + height <= height_,
                "Texture::SetRegion: the rectangle leaves the texture");
  const auto rowBytes = static_cast<std::size_t>(width * bytesPerPixel());
  const auto pitch = static_cast<std::size_t>(width_ * bytesPerPixel());
  for (int row = 0; row < height; ++row) {
    // The last row needs only rowBytes, not a full stride, so a source may end right after its
    // last pixel.
    const auto from = static_cast<std::size_t>(row * stride);
    ENGINE_ASSERT(from + rowBytes <= source.size(), "Texture::SetRegion: source too short");
    // In an Alpha8 texture 8 wide, a region at x 2, y 3 starts at byte 3·8 + 2 = 26.
    const auto to =
        static_cast<std::size_t>(y + row) * pitch + static_cast<std::size_t>(x * bytesPerPixel());
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                pixels_.begin() + static_cast<std::ptrdiff_t>(to));
  }
  ++version_;
}

}  // namespace engine
