#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// The three common colour-vision deficiencies: no working red, green or blue cones.
enum class ColourDeficiency { Protanopia, Deuteranopia, Tritanopia };

// How a colour looks to a player with a colour-vision deficiency, how far apart two colours look,
// and how well a text stands out from its background, so that colour variants and the UI palette
// can be checked.
class ColourVision {
 public:
  static constexpr ColourDeficiency kDeficiencies[] = {
      ColourDeficiency::Protanopia, ColourDeficiency::Deuteranopia, ColourDeficiency::Tritanopia};

  // The sRGB colour a player with the deficiency sees in place of `colour` (full severity).
  static glm::vec3 Simulate(ColourDeficiency deficiency, glm::vec3 colour);
  // Deuteranopia, the commonest of the three.
  static glm::vec3 Deuteranopia(glm::vec3 colour) {
    return Simulate(ColourDeficiency::Deuteranopia, colour);
  }
  static const char* Name(ColourDeficiency deficiency);
  // CIE 1976 colour difference between two sRGB colours; about 2.3 is just noticeable, 10 and
  // more reads as a different colour at a glance.
  static float Distance(glm::vec3 a, glm::vec3 b);
  // The contrast ratio of two opaque sRGB colours, 1 (alike) to 21 (black on white), as the web
  // content accessibility guidelines define it.
  static float Contrast(glm::vec3 a, glm::vec3 b);
};
