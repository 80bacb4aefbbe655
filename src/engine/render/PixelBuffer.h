#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// RGBA pixels read back from a framebuffer. Rows are stored top row first (the order picture
// files use); At() takes screen coordinates, bottom-left origin.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  glm::u8vec4 At(int x, int y) const {
    const auto i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) *
                   4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }

  // PNG, 8 bits per channel. False (and a logged error) when the file cannot be written.
  bool SavePng(const std::string& path) const;
};

}  // namespace engine
