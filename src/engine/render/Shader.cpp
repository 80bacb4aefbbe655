/*
 * Holds the process-wide list of shader kinds and answers lookups by name or by index. The static
 * functions of Shader go through one registry, whose constructor adds the built-ins before any
 * caller can register a kind. Entries are added at the end and not removed, so an index and a
 * reference once given out stay good. Register looks for the name first and adds only when it is
 * free.
 */
#include "engine/render/Shader.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

constexpr glm::vec4 Scalar(float value) {
  return {value, 0.0f, 0.0f, 0.0f};
}

ShaderProperty ColorProperty() {
  return {"_Color", ShaderPropertyType::Color, kWhite};
}

// The built-ins, at the indices Standard(), Particles() and UI() rely on.
enum BuiltIn : std::size_t { kStandard, kUnlitTransparent, kParticles, kUI };

}  // namespace

// Shaders by index, each on the heap, so registering never moves the ones materials point at.
class ShaderRegistry {
 public:
  // Built on the first call, so a shader may be registered during static initialization, before
  // main().
  static ShaderRegistry& Instance() {
    static ShaderRegistry instance;
    return instance;
  }

  const Shader* Find(std::string_view name) const {
    for (const auto& shader : shaders_) {
      if (shader->name() == name) {
        return shader.get();
      }
    }
    return nullptr;
  }

  // The size is read before the entry goes in, so a shader's index is its own position: the first
  // gets 0. The constructor is private, which is why this friend calls new and not make_unique.
  const Shader& Add(ShaderDefinition definition, bool builtIn) {
    return *shaders_.emplace_back(
        std::unique_ptr<Shader>(new Shader(std::move(definition), shaders_.size(), builtIn)));
  }

  std::size_t count() const { return shaders_.size(); }
  const Shader& At(std::size_t index) const { return *shaders_.at(index); }

 private:
  ShaderRegistry() {
    // The order of these calls must match the BuiltIn enum, since Standard(), Particles() and UI()
    // look up by position.
    Add({"Standard",
         kGeometryQueue,
         {ColorProperty(), {"_Glossiness", ShaderPropertyType::Float, Scalar(0.5f)}},
         {"Lit.vert"},
         {"Lighting.glsl", "Standard.frag"}},
        true);
    Add({"Unlit/Transparent",
         kTransparentQueue,
         {ColorProperty()},
         {"Unlit.vert"},
         {"UnlitTransparent.frag"}},
        true);
    Add({"Particles", kTransparentQueue, {ColorProperty()}, {"Particles.vert"}, {"Particles.frag"}},
        true);
    Add({"UI", kTransparentQueue, {ColorProperty()}, {"UI.vert"}, {"UI.frag"}}, true);
  }

  std::vector<std::unique_ptr<Shader>> shaders_;
};

Shader::Shader(ShaderDefinition definition, std::size_t index, bool builtIn)
    : definition_(std::move(definition)), index_(index), builtIn_(builtIn) {}

const Shader& Shader::Register(ShaderDefinition definition) {
  ShaderRegistry& registry = ShaderRegistry::Instance();
  if (const Shader* existing = registry.Find(definition.name)) {
    // The whole definition is compared, queue, properties and file lists included, so a change in
    // any of them counts as a different shader.
    if (existing->definition_ != definition) {
      Log::Error("Shader::Register: \"{}\" is already a different shader; keeping the first",
                 definition.name);
    }
    return *existing;
  }
  return registry.Add(std::move(definition), false);
}

const Shader* Shader::Find(std::string_view name) {
  return ShaderRegistry::Instance().Find(name);
}

const Shader& Shader::Standard() {
  return At(kStandard);
}

const Shader& Shader::Particles() {
  return At(kParticles);
}

const Shader& Shader::UI() {
  return At(kUI);
}

std::size_t Shader::count() {
  return ShaderRegistry::Instance().count();
}

const Shader& Shader::At(std::size_t index) {
  // The registry uses a checked access, so an index past the end throws std::out_of_range.
  return ShaderRegistry::Instance().At(index);
}

int Shader::FindProperty(std::string_view name) const {
  const std::vector<ShaderProperty>& properties = definition_.properties;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (properties[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace engine
