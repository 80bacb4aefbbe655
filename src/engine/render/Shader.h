#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class ShaderPropertyType : std::uint8_t { Color, Float };

// A property a material of this shader carries; its name is also the uniform's name in the GLSL.
struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Color;
  glm::vec4 defaultValue{0.0f};  // a float property keeps its value in x

  bool operator==(const ShaderProperty&) const = default;
};

// Render queues as the platform numbers them: opaque geometry first, transparent from 2501 on.
inline constexpr int kGeometryQueue = 2000;
inline constexpr int kTransparentQueue = 3000;
inline constexpr int kLastOpaqueQueue = 2500;

// What a shader kind is: the name content files use, where its materials draw and what they
// carry, and its GLSL. Each stage is the concatenation, after the version line and the prelude,
// of the named embedded files (the folder of shader sources built into the engine).
struct ShaderDefinition {
  std::string name;
  int renderQueue = kGeometryQueue;
  std::vector<ShaderProperty> properties;
  std::vector<std::string> vertexFiles;
  std::vector<std::string> fragmentFiles;

  bool operator==(const ShaderDefinition&) const = default;
};

// A shader kind, found by name. The engine's own ("Standard", "Unlit/Transparent", "Particles",
// "UI") always exist; the game registers the kinds its content needs before making materials of
// them. Shaders live as long as the program, so materials keep plain pointers to them, and each
// has a fixed index the renderer keeps its GPU program under.
class Shader {
 public:
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Registering a name again with the same definition gives the shader already there, so a game
  // may register at every start; another definition under a taken name (a built-in's included)
  // is refused with a logged error and the existing shader is returned.
  static const Shader& Register(ShaderDefinition definition);
  // Null when no shader has that name.
  static const Shader* Find(std::string_view name);
  static const Shader& Standard();
  static const Shader& Particles();
  static const Shader& UI();
  // Every shader, built-ins first, in registration order (index() is the position here).
  static std::size_t count();
  static const Shader& At(std::size_t index);

  std::string_view name() const { return definition_.name; }
  int renderQueue() const { return definition_.renderQueue; }
  std::span<const ShaderProperty> properties() const { return definition_.properties; }
  std::span<const std::string> vertexFiles() const { return definition_.vertexFiles; }
  std::span<const std::string> fragmentFiles() const { return definition_.fragmentFiles; }
  std::size_t index() const { return index_; }
  // One of the engine's own, which rendering cannot do without.
  bool builtIn() const { return builtIn_; }

  // Index into properties(), or -1.
  int FindProperty(std::string_view name) const;

 private:
  Shader(ShaderDefinition definition, std::size_t index, bool builtIn);

  ShaderDefinition definition_;
  std::size_t index_;
  bool builtIn_;

  friend class ShaderRegistry;
};

}  // namespace engine
