#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

// One element of the screen layout (layout.json): a rectangle placed in its parent by anchors,
// size and offset in canvas units, drawn as its kind says. `role` names the link of the
// controller or the settings panel that the element fills; `action` the call a button makes.
struct UiElementDefinition {
  std::string name;
  std::string parent;  // an earlier element, or empty for the canvas itself
  // For an element without a parent: the stage (set, pencil, cut or finish) whose object holds
  // it, so that it shows and hides with the stage; empty for the screen's own canvas.
  std::string stage;
  std::string kind;  // panel, image, text, button, toggle, slider or offer
  std::string role;
  std::string action;
  // An ad offer (kind offer): the part of the controller whose enabled flag gates the offer;
  // empty when its owner links another lock.
  std::string control;
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 size{100.0f};
  glm::vec2 position{0.0f};
  glm::vec4 color{1.0f};
  float cornerRadius = 0.0f;
  std::string text;  // texts, and the label of buttons and toggles
  int fontSize = 48;
  glm::vec2 range{0.0f, 1.0f};  // sliders: whole steps from the first to the second
  int hidden = 0;               // 1: starts inactive
};

// The screen: the heads-up display, the settings panel and its confirmation, laid out for a
// portrait canvas of the reference size; the canvas scales it to any screen.
struct LayoutDefinition {
  std::string file;
  glm::vec2 canvas{1080.0f, 1920.0f};
  // The height the ad banner along the bottom of the screen may take; a stage's bottom-anchored
  // controls stay above it.
  float bannerHeight = 0.0f;
  std::vector<UiElementDefinition> elements;
};
