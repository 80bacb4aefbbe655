#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlHandle.h"

namespace engine {

class Shader;

// One linked GPU program of the embedded GLSL sources, with the uniform locations drawing needs
// looked up once at link time. Only the renderer creates these, with its GL context current.
class GlProgram {
 public:
  // Locations of the uniforms every program may have; -1 where a program lacks one.
  struct Uniforms {
    int model = -1;
    int viewProj = -1;
    int normalMatrix = -1;
    int lightDir = -1;
    int lightColor = -1;
    int skyColor = -1;
    int groundColor = -1;
    int cameraPos = -1;
    int cameraRight = -1;
    int cameraUp = -1;
    int doubleSided = -1;
    int alphaTexture = -1;
    int mainTexture = -1;
  };

  // Compiles the shader's stages and links them. False, with the compiler's log written to the
  // engine log, when a stage does not build; the program then stays empty.
  bool Build(bool gles, const Shader& shader);

  unsigned int id() const { return program_.id(); }
  const Uniforms& uniforms() const { return uniforms_; }
  // Location of each shader property, in the order of Shader::properties().
  const std::vector<int>& propertyLocations() const { return propertyLocations_; }

 private:
  GlProgramHandle program_;
  Uniforms uniforms_;
  std::vector<int> propertyLocations_;
};

// The text of an embedded GLSL file; empty when there is none of that name.
std::string_view ShaderSource(std::string_view fileName);

}  // namespace engine
