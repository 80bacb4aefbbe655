#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/PixelBuffer.h"

namespace engine {

class Texture;

// A picture for the UI: a rectangle of a shared texture and the point of it that is its pivot.
// Sprites cut from one texture share it. The texture holds its pixels in memory and the
// renderer uploads it the first time it draws it, so sprites are made the same way with or
// without a GL context.
class Sprite {
 public:
  // In texture pixels, from the texture's bottom-left corner.
  struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  // The rectangle must lie inside the texture and not be empty; pivot is a fraction of it.
  Sprite(std::shared_ptr<const Texture> texture, PixelRect rect, glm::vec2 pivot = glm::vec2(0.5f));

  // The whole of a decoded picture, pivot at its centre. Null, with a log line, when the
  // picture is empty or its pixels do not match its size (a failed download).
  static std::shared_ptr<Sprite> Create(const PixelBuffer& image);

  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  const PixelRect& rect() const { return rect_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 size() const {
    return {static_cast<float>(rect_.width), static_cast<float>(rect_.height)};
  }
  // The rectangle in texture coordinates: the corner nearest (0, 0) and the opposite one.
  glm::vec2 uvMin() const;
  glm::vec2 uvMax() const;

 private:
  std::shared_ptr<const Texture> texture_;
  PixelRect rect_;
  glm::vec2 pivot_;
};

}  // namespace engine
