#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

enum class ShaderPropertyType : std::uint8_t { Color, Float };

// A property a material of this shader carries; its name is also the uniform's name in the GLSL.
struct ShaderProperty {
  std::string_view name;
  ShaderPropertyType type;
  glm::vec4 defaultValue;  // a float property keeps its value in x
};

// Which GPU program draws a shader's materials; the renderer keeps one program per kind.
enum class ShaderKind : std::uint8_t { Standard, Pencil, UnlitTransparent, Particles, UI };

// Render queues as the platform numbers them: opaque geometry first, transparent from 2501 on.
inline constexpr int kGeometryQueue = 2000;
inline constexpr int kTransparentQueue = 3000;
inline constexpr int kLastOpaqueQueue = 2500;

// A built-in shader, found by the name content files use ("Standard", "Custom/Pencil",
// "Unlit/Transparent", "Particles", "UI"). Shaders live as long as the program, so materials keep
// plain pointers to them.
class Shader {
 public:
  constexpr Shader(std::string_view name, ShaderKind kind, int renderQueue,
                   std::span<const ShaderProperty> properties)
      : name_(name), kind_(kind), renderQueue_(renderQueue), properties_(properties) {}

  // Null when no shader has that name.
  static const Shader* Find(std::string_view name);
  static const Shader& Standard();

  std::string_view name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  int renderQueue() const { return renderQueue_; }
  std::span<const ShaderProperty> properties() const { return properties_; }

  // Index into properties(), or -1.
  int FindProperty(std::string_view name) const;

 private:
  std::string_view name_;
  ShaderKind kind_;
  int renderQueue_;
  std::span<const ShaderProperty> properties_;
};

}  // namespace engine
