#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Shader.h"

namespace engine {

class Texture;

// A shared asset: a shader and the values of its properties by name. Renderers share one material
// until one asks for its own copy (MeshRenderer::material()). Values the shader declares sit in a
// slot per declared property so drawing never looks a name up; values set under other names are
// kept as well (and read back) but HasProperty reports only what the shader declares.
class Material {
 public:
  explicit Material(const Shader& shader = Shader::Standard());
  // Unknown names fall back to "Standard" with a logged error, so bad content still draws.
  explicit Material(std::string_view shaderName);

  std::string name;
  bool doubleSided = false;
  // In polygon-offset units (the depth buffer's smallest step); positive pushes the surface back.
  // Lets the inner of two coincident surfaces win the depth test instead of flickering with it.
  float depthOffset = 0.0f;

  const Shader& shader() const { return *shader_; }
  // Keeps the values of properties the two shaders share by name.
  void SetShader(const Shader& shader);

  // The main colour, "_Color".
  glm::vec4 color() const { return GetColor("_Color"); }
  void SetColor(glm::vec4 value) { SetColor("_Color", value); }

  void SetColor(std::string_view property, glm::vec4 value);
  glm::vec4 GetColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  const std::shared_ptr<const Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<const Texture> texture) { mainTexture_ = std::move(texture); }

  // The shader's queue unless set; -1 goes back to the shader's.
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  bool transparent() const { return renderQueue() > kLastOpaqueQueue; }

  // One value per shader property, in the order of shader().properties().
  std::span<const glm::vec4> values() const { return values_; }

 private:
  glm::vec4* Find(std::string_view property);
  const glm::vec4* Find(std::string_view property) const;
  void Set(std::string_view property, glm::vec4 value);

  const Shader* shader_;
  std::vector<glm::vec4> values_;
  std::vector<std::pair<std::string, glm::vec4>> undeclared_;
  std::shared_ptr<const Texture> mainTexture_;
  int renderQueue_ = -1;
};

}  // namespace engine
