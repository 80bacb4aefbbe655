#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Renderer;
class GlyphTextures;

// A text in the scene (price labels on the shelf): laid out like a UI text, centred on the
// object's origin in its local x/y plane and drawn with the object's world matrix in the
// transparent layer, so it turns, scales and hides with the object.
class WorldText final : public Cloneable<WorldText, Behaviour> {
 public:
  std::string text;
  glm::vec4 color{1.0f};
  int fontSize = 64;           // raster pixels
  float characterSize = 0.1f;  // world height of one font size, in the object's local units
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool richText = true;
  int sortingOrder = 0;

  const TextLayout& layout() const { return cache_.layout(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;

  void Prepare();
  void Submit(Renderer& renderer, GlyphTextures& glyphs) const;

  TextCache cache_;
};

}  // namespace engine
