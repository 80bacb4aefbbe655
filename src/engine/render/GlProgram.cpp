/*
 * Turns a Shader's lists of embedded GLSL files into one linked GL program. Build assembles the
 * text of each stage through ShaderSource, compiles both stages, links them and then looks up the
 * uniform locations. The new program is stored only once linking has succeeded.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

struct EmbeddedFile {
  std::string_view name;
  std::string_view text;
};

constexpr EmbeddedFile kFiles[] = {
#include "engine/render/ShaderSources.inc"
};

// GLSL wants #version ahead of all other code, so it is written before the prelude. Files are
// joined in the order given, so a later one can use what an earlier one declares.
std::string Assemble(bool gles, std::span<const std::string> files) {
  std::string text = gles ? "#version 300 es\n" : "#version 330 core\n";
  text += ShaderSource("Prelude.glsl");
  for (const std::string& file : files) {
    const std::string_view source = ShaderSource(file);
    if (source.empty()) {
      // Assembly goes on without the file; Build fails only if the remaining text does not compile
      // or link.
      Log::Error("GlProgram: no embedded shader file {}", file);
    }
    text += source;
  }
  return text;
}

GlShaderHandle Compile(GLenum stage, const std::string& text, std::string_view what) {
  GlShaderHandle shader(glCreateShader(stage));
  const char* data = text.c_str();
  glShaderSource(shader.id(), 1, &data, nullptr);
  glCompileShader(shader.id());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) {
    return shader;
  }
  GLint length = 0;
  glGetShaderiv(shader.id(), GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating null and is 0 when there is no log, in which case one null
  // character is kept.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader.id(), length, nullptr, log.data());
  Log::Error("GlProgram: {} does not compile: {}", what, log);
  return {};
}

}  // namespace

std::string_view ShaderSource(std::string_view fileName) {
  for (const EmbeddedFile& file : kFiles) {
    if (file.name == fileName) {
      return file.text;
    }
  }
  return {};
}

bool GlProgram::Build(bool gles, const Shader& shader) {
  // The old program goes first, so after a failed rebuild id() is 0 instead of naming the previous
  // program.
  program_.Reset();
  const std::string what(shader.name());
  const GlShaderHandle vertex =
      Compile(GL_VERTEX_SHADER, Assemble(gles, shader.vertexFiles()), what + " (vertex)");
  const GlShaderHandle fragment =
      Compile(GL_FRAGMENT_SHADER, Assemble(gles, shader.fragmentFiles()), what + " (fragment)");
  // Tested only after both stages have compiled, so one call logs the errors of both.
  if (!vertex || !fragment) {
    return false;
  }
  GlProgramHandle program = GlProgramHandle::Create();
  glAttachShader(program.id(), vertex.id());
  glAttachShader(program.id(), fragment.id());
  glLinkProgram(program.id());
  // The linked program keeps what it needs; the stages are deleted as their handles go.
  glDetachShader(program.id(), vertex.id());
  glDetachShader(program.id(), fragment.id());
  GLint ok = GL_FALSE;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program.id(), length, nullptr, log.data());
    Log::Error("GlProgram: {} does not link: {}", what, log);
    return false;
  }
  const GLuint id = program.id();
  const auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  // Filled by position: the order must match the members of Uniforms. All are ints, so a swapped
  // pair would still compile and set the wrong uniform.
  uniforms_ = {at("u_model"),       at("u_viewProj"), at("u_normalMatrix"), at("u_lightDir"),
               at("u_lightColor"),  at("u_skyColor"), at("u_groundColor"),  at("u_cameraPos"),
               at("u_cameraRight"), at("u_cameraUp"), at("u_doubleSided"),  at("u_alphaTexture"),
               at("_MainTex")};
  propertyLocations_.clear();
  for (const ShaderProperty& property : shader.properties()) {
    // A property the program lacks still gets an entry, -1, so index i here matches index i of
    // Material::values().
    propertyLocations_.push_back(at(property.name.c_str()));
  }
  program_ = std::move(program);
  return true;
}

}  // namespace engine
