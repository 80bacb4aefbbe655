#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class TextureFormat : std::uint8_t {
  RGBA8,   // four bytes per pixel
  Alpha8,  // one byte of coverage per pixel (glyph atlases)
};

// Pixels held in memory and uploaded by the renderer when version() changes. Rows are stored top
// row first, as pictures are decoded; texture coordinates put (0, 0) at the picture's bottom-left
// corner, as the platform does.
class Texture {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
  // Takes a decoded RGBA picture (width·height·4 bytes, top row first).
  Texture(int width, int height, std::span<const std::uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  std::uint64_t version() const { return version_; }

  // Replaces every pixel; the span must hold width·height·bytesPerPixel bytes.
  void SetPixels(std::span<const std::uint8_t> pixels);
  // Copies a rectangle (x, y from the top-left, rows of `stride` bytes in `source`).
  void SetRegion(int x, int y, int width, int height, std::span<const std::uint8_t> source,
                 int stride);

  bool linearFilter = true;

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
