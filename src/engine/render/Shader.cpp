#include "engine/render/Shader.h"

#include <array>

namespace engine {
namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

constexpr glm::vec4 Scalar(float value) {
  return {value, 0.0f, 0.0f, 0.0f};
}

constexpr std::array kStandardProperties{
    ShaderProperty{"_Color", ShaderPropertyType::Color, kWhite},
    ShaderProperty{"_Glossiness", ShaderPropertyType::Float, Scalar(0.5f)},
};

// Default limits leave the whole part in the first band until content says otherwise.
constexpr std::array kPencilProperties{
    ShaderProperty{"_Color", ShaderPropertyType::Color, kWhite},
    ShaderProperty{"_Color2", ShaderPropertyType::Color, kWhite},
    ShaderProperty{"_Color3", ShaderPropertyType::Color, kWhite},
    ShaderProperty{"_Color4", ShaderPropertyType::Color, kWhite},
    ShaderProperty{"_Height1", ShaderPropertyType::Float, Scalar(0.0f)},
    ShaderProperty{"_Height2", ShaderPropertyType::Float, Scalar(0.0f)},
    ShaderProperty{"_Height3", ShaderPropertyType::Float, Scalar(0.0f)},
    ShaderProperty{"_Glossiness", ShaderPropertyType::Float, Scalar(0.0f)},
};

constexpr std::array kColorOnly{
    ShaderProperty{"_Color", ShaderPropertyType::Color, kWhite},
};

constexpr std::array kShaders{
    Shader{"Standard", ShaderKind::Standard, kGeometryQueue, kStandardProperties},
    Shader{"Custom/Pencil", ShaderKind::Pencil, kGeometryQueue, kPencilProperties},
    Shader{"Unlit/Transparent", ShaderKind::UnlitTransparent, kTransparentQueue, kColorOnly},
    Shader{"Particles", ShaderKind::Particles, kTransparentQueue, kColorOnly},
    Shader{"UI", ShaderKind::UI, kTransparentQueue, kColorOnly},
};

}  // namespace

const Shader* Shader::Find(std::string_view name) {
  for (const Shader& shader : kShaders) {
    if (shader.name() == name) {
      return &shader;
    }
  }
  return nullptr;
}

const Shader& Shader::Standard() {
  return kShaders[0];
}

int Shader::FindProperty(std::string_view name) const {
  for (std::size_t i = 0; i < properties_.size(); ++i) {
    if (properties_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace engine
