/*
 * Describes the shader as one record of name, queue, material properties with their defaults and
 * GLSL sources, then hands it to the engine and returns the engine's reference.
 */
#include "crafting/PencilShader.h"

#include <string>

#include "engine/render/Shader.h"

const engine::Shader& PencilShader::Register() {
  using engine::ShaderProperty;
  using engine::ShaderPropertyType;
  // All four colours share this default, so a material that sets none of them shows no bands
  // wherever its limits lie.
  const glm::vec4 white(1.0f);
  const auto height = [](const char* name) {
    // Defaults are passed as a vec4 even for a Float property.
    return ShaderProperty{name, ShaderPropertyType::Float, glm::vec4(0.0f)};
  };
  // Default limits leave the whole part in the first band until content says otherwise.
  return engine::Shader::Register({
      .name = std::string(kName),
      .renderQueue = engine::kGeometryQueue,
      .properties = {{"_Color", ShaderPropertyType::Color, white},
                     {"_Color2", ShaderPropertyType::Color, white},
                     {"_Color3", ShaderPropertyType::Color, white},
                     {"_Color4", ShaderPropertyType::Color, white},
                     height("_Height1"),
                     height("_Height2"),
                     height("_Height3"),
                     {"_Glossiness", ShaderPropertyType::Float, glm::vec4(0.0f)}},
      .vertexFiles = {"Lit.vert"},
      .fragmentFiles = {"Lighting.glsl", "Pencil.frag"},
  });
}
