#pragma once

#include "engine/render/GlHandle.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

// An offscreen colour + depth target the renderer can draw into instead of the window, read back
// into memory for tests, tools and preview pictures. Needs a current GL context for its whole
// life; Create() returns false (and the target stays unusable) without one.
class RenderTexture {
 public:
  // samples > 1 draws multisampled and resolves when read.
  bool Create(int width, int height, int samples = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return static_cast<bool>(drawFramebuffer_); }
  // The framebuffer drawing goes to.
  unsigned int drawFramebuffer() const { return drawFramebuffer_.id(); }

  // Resolves if multisampled and copies the pixels out, top row first.
  void ReadPixels(PixelBuffer& out) const;

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  // Renderbuffers before the framebuffers they are attached to, so those are deleted first.
  GlRenderbufferHandle colorBuffer_;
  GlRenderbufferHandle depthBuffer_;
  GlRenderbufferHandle resolveColorBuffer_;  // only when multisampled
  GlFramebufferHandle drawFramebuffer_;
  GlFramebufferHandle resolveFramebuffer_;  // only when multisampled
};

// Copies the pixels of a bound read framebuffer, flipping GL's bottom-up rows to top first.
void ReadFramebuffer(unsigned int framebuffer, int width, int height, PixelBuffer& out);

}  // namespace engine
