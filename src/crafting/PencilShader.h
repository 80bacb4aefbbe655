#pragma once

#include <string_view>

namespace engine {
class Shader;
}

// The banded shader of pencil cores: four colours from the tip back, split at three heights along
// the part's own x. The game registers it before content makes materials of it.
class PencilShader {
 public:
  // The name content files use.
  static constexpr std::string_view kName = "Custom/Pencil";

  // Registers the shader with the engine; later calls return the same shader.
  static const engine::Shader& Register();
};
