#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// How a colour looks to a player without working green cones (deuteranopia, the commonest
// colour-vision deficiency), and how far apart two colours look, so that colour variants can be
// checked for telling apart.
class ColourVision {
 public:
  // The sRGB colour a deuteranope sees in place of `colour` (full severity).
  static glm::vec3 Deuteranopia(glm::vec3 colour);
  // CIE 1976 colour difference between two sRGB colours; about 2.3 is just noticeable, 10 and
  // more reads as a different colour at a glance.
  static float Distance(glm::vec3 a, glm::vec3 b);
};
