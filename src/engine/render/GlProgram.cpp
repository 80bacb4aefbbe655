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

std::string Assemble(bool gles, std::initializer_list<std::string_view> files) {
  std::string text = gles ? "#version 300 es\n" : "#version 330 core\n";
  text += ShaderSource("Prelude.glsl");
  for (std::string_view file : files) {
    const std::string_view source = ShaderSource(file);
    if (source.empty()) {
      Log::Error("GlProgram: no embedded shader file {}", file);
    }
    text += source;
  }
  return text;
}

GLuint Compile(GLenum stage, const std::string& text, std::string_view what) {
  const GLuint shader = glCreateShader(stage);
  const char* data = text.c_str();
  glShaderSource(shader, 1, &data, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) {
    return shader;
  }
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  Log::Error("GlProgram: {} does not compile: {}", what, log);
  glDeleteShader(shader);
  return 0;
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

GlProgram::~GlProgram() {
  Release();
}

void GlProgram::Release() {
  if (id_ != 0) {
    glDeleteProgram(id_);
    id_ = 0;
  }
}

bool GlProgram::Build(bool gles, std::initializer_list<std::string_view> vertexFiles,
                      std::initializer_list<std::string_view> fragmentFiles,
                      const Shader* properties) {
  const std::string what = std::string(*fragmentFiles.begin());
  const GLuint vertex = Compile(GL_VERTEX_SHADER, Assemble(gles, vertexFiles), what + " (vertex)");
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, Assemble(gles, fragmentFiles), what);
  if (vertex == 0 || fragment == 0) {
    if (vertex != 0)
      glDeleteShader(vertex);
    if (fragment != 0)
      glDeleteShader(fragment);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    Log::Error("GlProgram: {} does not link: {}", what, log);
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
  uniforms_ = {at("u_model"),       at("u_viewProj"), at("u_normalMatrix"), at("u_lightDir"),
               at("u_lightColor"),  at("u_skyColor"), at("u_groundColor"),  at("u_cameraPos"),
               at("u_cameraRight"), at("u_cameraUp"), at("u_doubleSided"),  at("u_alphaTexture"),
               at("_MainTex")};
  propertyLocations_.clear();
  if (properties != nullptr) {
    for (const ShaderProperty& property : properties->properties()) {
      propertyLocations_.push_back(at(std::string(property.name).c_str()));
    }
  }
  return true;
}

}  // namespace engine
