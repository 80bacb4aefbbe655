#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace plugin {

// The few pieces the plugin's placeholders are built from, in canvas units of the 1080 × 1920
// reference screen.
class PlaceholderUi {
 public:
  // A child element of `parent` spanning the anchors' box, grown by sizeDelta.
  static engine::GameObject& AddElement(engine::GameObject& parent, std::string name,
                                        glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                        glm::vec2 sizeDelta, glm::vec2 position = glm::vec2(0.0f));
  // A centred label filling `object`, which catches no pointer.
  static engine::Text& AddLabel(engine::GameObject& object, std::string_view text, int size,
                                glm::vec4 color);
};

}  // namespace plugin
