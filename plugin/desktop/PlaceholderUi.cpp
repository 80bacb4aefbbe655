/*
 * Builds placeholder elements in two steps: AddElement creates a child object with its rectangle
 * in the current scene, and AddLabel puts centred text on an object.
 */
#include "desktop/PlaceholderUi.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace plugin {

// With equal anchors the box between them is empty, so sizeDelta is the element's size; with
// anchors (0, 0) and (1, 1) and no sizeDelta it fills the parent.
engine::GameObject& PlaceholderUi::AddElement(engine::GameObject& parent, std::string name,
                                              glm::vec2 anchorMin, glm::vec2 anchorMax,
                                              glm::vec2 pivot, glm::vec2 sizeDelta,
                                              glm::vec2 position) {
  engine::GameObject& object = engine::Scene::current().CreateGameObject(std::move(name));
  object.transform().SetParent(&parent.transform(), false);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.sizeDelta = sizeDelta;
  rect.SetAnchoredPosition(position);
  return object;
}

// The text goes on the object itself, not on a child, and is copied, so the view need not outlast
// the call.
engine::Text& PlaceholderUi::AddLabel(engine::GameObject& object, std::string_view text, int size,
                                      glm::vec4 color) {
  auto& label = object.AddComponent<engine::Text>();
  label.text = std::string(text);
  label.fontSize = size;
  label.color = color;
  label.horizontal = engine::HorizontalAlign::Center;
  label.vertical = engine::VerticalAlign::Middle;
  label.raycastTarget = false;
  return label;
}

}  // namespace plugin
