/*
 * Keeps property values as vec4s in two places: values_ has one slot per property of the current
 * shader, and undeclared_ holds name and value pairs for other names. The getters and setters go
 * through Find, which tries the slots first. SetShader moves values between the two places as the
 * set of declared names changes.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

const Shader& ShaderOrStandard(std::string_view name) {
  if (const Shader* shader = Shader::Find(name)) {
    return *shader;
  }
  Log::Error("Material: no shader named \"{}\", using Standard", name);
  return Shader::Standard();
}

}  // namespace

// Only the shader's address is kept, so the shader must outlive the material.
Material::Material(const Shader& shader) : shader_(&shader) {
  values_.reserve(shader.properties().size());
  for (const ShaderProperty& property : shader.properties()) {
    values_.push_back(property.defaultValue);
  }
}

Material::Material(std::string_view shaderName) : Material(ShaderOrStandard(shaderName)) {}

void Material::SetShader(const Shader& shader) {
  std::vector<glm::vec4> values;
  values.reserve(shader.properties().size());
  for (const ShaderProperty& property : shader.properties()) {
    // shader_ is still the old shader here, so Find reads the old slots, and undeclared_ too: a
    // value set earlier under a name that only the new shader declares now takes effect.
    const glm::vec4* old = Find(property.name);
    values.push_back(old ? *old : property.defaultValue);
  }
  // Values the new shader does not declare stay readable, as they would on the platform.
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const std::string_view declared = shader_->properties()[i].name;
    if (shader.FindProperty(declared) < 0) {
      undeclared_.emplace_back(std::string(declared), values_[i]);
    }
  }
  // These names have slots now. Erasing must wait until the first loop has copied their values.
  std::erase_if(undeclared_,
                [&](const auto& entry) { return shader.FindProperty(entry.first) >= 0; });
  shader_ = &shader;
  values_ = std::move(values);
}

glm::vec4* Material::Find(std::string_view property) {
  return const_cast<glm::vec4*>(std::as_const(*this).Find(property));
}

const glm::vec4* Material::Find(std::string_view property) const {
  if (const int index = shader_->FindProperty(property); index >= 0) {
    return &values_[static_cast<std::size_t>(index)];
  }
  for (const auto& [key, value] : undeclared_) {
    if (key == property) {
      return &value;
    }
  }
  return nullptr;
}

void Material::Set(std::string_view property, glm::vec4 value) {
  if (glm::vec4* slot = Find(property)) {
    *slot = value;
  } else {
    // Growing the vector can move its entries, so a pointer from Find must not be kept across a
    // Set.
    undeclared_.emplace_back(std::string(property), value);
  }
}

void Material::SetColor(std::string_view property, glm::vec4 value) {
  Set(property, value);
}

glm::vec4 Material::GetColor(std::string_view property) const {
  const glm::vec4* value = Find(property);
  return value ? *value : glm::vec4(0.0f);
}

void Material::SetFloat(std::string_view property, float value) {
  // Overwrites the whole slot: 0.5 set on a property holding (1, 1, 1, 1) leaves (0.5, 0, 0, 0).
  Set(property, glm::vec4(value, 0.0f, 0.0f, 0.0f));
}

float Material::GetFloat(std::string_view property) const {
  const glm::vec4* value = Find(property);
  return value ? value->x : 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
  return shader_->FindProperty(property) >= 0;
}

}  // namespace engine
