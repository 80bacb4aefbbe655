/*
 * Creates an offscreen framebuffer with colour and depth storage, and reads its pixels back into
 * memory. A multisampled target gets a second, single-sampled framebuffer, into which the colour
 * is blitted before reading, because glReadPixels cannot read multisampled storage.
 * ReadFramebuffer does the final copy and row flip for both kinds and also serves the window's
 * back buffer. These functions leave framebuffer 0 bound where they bind one, so a caller must
 * bind its own target again afterwards.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Framebuffers go before the renderbuffers attached to them. Create() uses this both to start
// afresh and to undo a failed attempt.
void RenderTexture::Release() {
  drawFramebuffer_.Reset();
  resolveFramebuffer_.Reset();
  colorBuffer_.Reset();
  depthBuffer_.Reset();
  resolveColorBuffer_.Reset();
}

bool RenderTexture::Create(int width, int height, int samples) {
  Release();
  width_ = width;
  height_ = height;
  // A count of 0 asks GL for ordinary single-sampled storage, so samples of 0 and 1 take the same
  // path.
  const GLsizei count = samples > 1 ? samples : 0;
  drawFramebuffer_ = GlFramebufferHandle::Create();
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_.id());
  colorBuffer_ = GlRenderbufferHandle::Create();
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            colorBuffer_.id());
  depthBuffer_ = GlRenderbufferHandle::Create();
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthBuffer_.id());
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Only colour is resolved, so this framebuffer has no depth buffer.
  if (complete && count > 0) {
    resolveFramebuffer_ = GlFramebufferHandle::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_.id());
    resolveColorBuffer_ = GlRenderbufferHandle::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColorBuffer_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              resolveColorBuffer_.id());
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Error("RenderTexture: a {}x{} target with {} samples is not supported", width, height,
               samples);
    // Dropping the handles makes valid() false, though width() and height() keep the requested
    // size.
    Release();
  }
  return complete;
}

void RenderTexture::ReadPixels(PixelBuffer& out) const {
  if (!valid()) {
    out = {};
    return;
  }
  if (resolveFramebuffer_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_.id());
    // Source and destination rectangles are equal, as a multisample resolve does not scale.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  ReadFramebuffer(resolveFramebuffer_ ? resolveFramebuffer_.id() : drawFramebuffer_.id(), width_,
                  height_, out);
}

void ReadFramebuffer(unsigned int framebuffer, int width, int height, PixelBuffer& out) {
  out.width = width;
  out.height = height;
  const auto pitch = static_cast<std::size_t>(width) * 4;
  out.rgba.resize(pitch * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  if (framebuffer == 0) {
    // Framebuffer 0 is the window's, whose image is read from the back buffer.
    glReadBuffer(GL_BACK);
  }
  // Rows are packed without padding, matching the pitch of width * 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Swaps rows from both ends inwards: with height 5, rows 0 and 4 and rows 1 and 3 change places
  // and row 2 stays.
  for (int row = 0; row < height / 2; ++row) {
    auto top =
        out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * pitch);
    auto bottom = out.rgba.begin() +
                  static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - row) * pitch);
    std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(pitch), bottom);
  }
}

}  // namespace engine
