/*
 * Ties a pixel rectangle to a shared texture and turns it into texture coordinates. Create checks
 * a decoded picture's size and wraps it in a new texture covered whole by the sprite; the
 * constructor checks the rectangle that uvMin and uvMax later divide by the texture's size.
 */
#include "engine/render/Sprite.h"

#include <cstddef>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<const Texture> texture, PixelRect rect, glm::vec2 pivot)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {
  // Checks read texture_, as the parameter has been moved from; null comes first because the next
  // check dereferences it.
  ENGINE_ASSERT(texture_ != nullptr, "Sprite: a sprite needs a texture");
  ENGINE_ASSERT(rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
                    rect.x + rect.width <= texture_->width() &&
                    rect.y + rect.height <= texture_->height(),
                "Sprite: the rectangle must be a non-empty part of the texture");
}

std::shared_ptr<Sprite> Sprite::Create(const PixelBuffer& image) {
  // Widened before multiplying so that large sizes do not overflow int. A 2×3 picture needs 24
  // bytes; 0 marks an empty one.
  const std::size_t expected =
      image.width > 0 && image.height > 0
          ? static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4
          : 0;
  if (expected == 0 || image.rgba.size() != expected) {
    Log::Error("Sprite::Create: the picture has no pixels ({}×{}, {} bytes)", image.width,
               image.height, image.rgba.size());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(image.width, image.height, image.rgba);
  return std::make_shared<Sprite>(std::move(texture), PixelRect{0, 0, image.width, image.height});
}

// With x 32 and width 32 in a texture 128 wide, u runs from 0.25 here to 0.5 in uvMax.
glm::vec2 Sprite::uvMin() const {
  return glm::vec2(static_cast<float>(rect_.x), static_cast<float>(rect_.y)) /
         glm::vec2(static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
}

glm::vec2 Sprite::uvMax() const {
  return (glm::vec2(static_cast<float>(rect_.x), static_cast<float>(rect_.y)) + size()) /
         glm::vec2(static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
}

}  // namespace engine
