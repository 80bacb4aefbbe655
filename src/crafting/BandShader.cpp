/*
 * Registers the band's shader in the transparent queue, with white as the default colour and
 * stripes off until a material sets the property to 1.
 */
#include "crafting/BandShader.h"

#include <string>

#include "engine/render/Shader.h"

const engine::Shader& BandShader::Register() {
  using engine::ShaderPropertyType;
  return engine::Shader::Register({
      .name = std::string(kName),
      .renderQueue = engine::kTransparentQueue,
      .properties = {{"_Color", ShaderPropertyType::Color, glm::vec4(1.0f)},
                     {std::string(kStripes), ShaderPropertyType::Float, glm::vec4(0.0f)}},
      .vertexFiles = {"Unlit.vert"},
      .fragmentFiles = {"Band.frag"},
  });
}
