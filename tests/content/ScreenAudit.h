#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

// What a screen shows, read back from the UI as it was last drawn, and what is wrong with it for
// a player: a control or a text cut off by the screen's edge or its safe area, two things drawn
// on top of each other, a text too big for its box or broken inside a word. Full-screen backdrops
// (a dimmed scene) are neither clipped nor overlapping; each starts a layer of its own, as does a
// panel named floating (drawn over the screen on purpose, such as the debug panel), and only
// things of one layer are compared.
class ScreenAudit {
 public:
  // Insets in screen pixels (a notch at the top, a home bar at the bottom).
  struct SafeArea {
    float top = 0.0f;
    float bottom = 0.0f;
  };

  // Every problem of the screen of that many pixels now, one line each, naming the objects.
  static std::vector<std::string> Problems(glm::vec2 screenSize, SafeArea safeArea,
                                           std::span<const std::string_view> floating = {});
  // The visible texts' laid-out area in canvas units, to find the language with the longest texts.
  static float TextArea();
};
