#pragma once

#include "engine/render/PixelBuffer.h"

namespace engine {

// An offscreen colour + depth target the renderer can draw into instead of the window, read back
// into memory for tests, tools and preview pictures. Needs a current GL context for its whole
// life; Create() returns false (and the target stays unusable) without one.
class RenderTexture {
 public:
  RenderTexture() = default;
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;
  ~RenderTexture();

  // samples > 1 draws multisampled and resolves when read.
  bool Create(int width, int height, int samples = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return drawFramebuffer_ != 0; }
  // The framebuffer drawing goes to.
  unsigned int drawFramebuffer() const { return drawFramebuffer_; }

  // Resolves if multisampled and copies the pixels out, top row first.
  void ReadPixels(PixelBuffer& out) const;

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  unsigned int drawFramebuffer_ = 0;
  unsigned int resolveFramebuffer_ = 0;  // only when multisampled
  unsigned int colorBuffer_ = 0;
  unsigned int depthBuffer_ = 0;
  unsigned int resolveColorBuffer_ = 0;
};

// Copies the pixels of a bound read framebuffer, flipping GL's bottom-up rows to top first.
void ReadFramebuffer(unsigned int framebuffer, int width, int height, PixelBuffer& out);

}  // namespace engine
