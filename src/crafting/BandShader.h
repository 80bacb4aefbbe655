#pragma once

#include <string_view>

namespace engine {
class Shader;
}

// The highlight band's shader: plain colour (as an unlit transparent material draws it) unless
// "_Stripes" is 1, when diagonal stripes darken every other band of pixels — the pattern of the
// colour-blind-safe band. The game registers it before the band's material is made.
class BandShader {
 public:
  static constexpr std::string_view kName = "Custom/Band";
  static constexpr std::string_view kStripes = "_Stripes";

  // Registers the shader with the engine; later calls return the same shader.
  static const engine::Shader& Register();
};
