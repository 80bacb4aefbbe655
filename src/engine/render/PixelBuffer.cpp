/*
 * Writes the pixels to a PNG after checking that the buffer matches its stated size, since the
 * encoder reads width * height * 4 bytes unchecked.
 */
#include "engine/render/PixelBuffer.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool PixelBuffer::SavePng(const std::string& path) const {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Error("PixelBuffer::SavePng: no pixels to write to {}", path);
    return false;
  }
  // The last argument is the row stride in bytes.
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("PixelBuffer::SavePng: cannot write {}", path);
    return false;
  }
  return true;
}

}  // namespace engine
