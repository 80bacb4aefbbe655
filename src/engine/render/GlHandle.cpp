/*
 * Maps each GlObjectType to the GL calls that make and free one name of that kind. GlHandle uses
 * both: its Create() takes a name from CreateGlObject, and its Reset(), run by the destructor and
 * by move assignment, passes a nonzero name to DeleteGlObject. Both functions need the GL context
 * to be current.
 */
#include "engine/render/GlHandle.h"
#include "engine/core/Assert.h"

#include <epoxy/gl.h>

namespace engine {

void DeleteGlObject(GlObjectType type, unsigned int id) {
  switch (type) {
    case GlObjectType::Buffer:
      glDeleteBuffers(1, &id);
      break;
    case GlObjectType::VertexArray:
      glDeleteVertexArrays(1, &id);
      break;
    case GlObjectType::Texture:
      glDeleteTextures(1, &id);
      break;
    case GlObjectType::Framebuffer:
      glDeleteFramebuffers(1, &id);
      break;
    case GlObjectType::Renderbuffer:
      glDeleteRenderbuffers(1, &id);
      break;
    case GlObjectType::Program:
      glDeleteProgram(id);
      break;
    case GlObjectType::Shader:
      glDeleteShader(id);
      break;
  }
}

unsigned int CreateGlObject(GlObjectType type) {
  GLuint id = 0;
  switch (type) {
    case GlObjectType::Buffer:
      glGenBuffers(1, &id);
      break;
    case GlObjectType::VertexArray:
      glGenVertexArrays(1, &id);
      break;
    case GlObjectType::Texture:
      glGenTextures(1, &id);
      break;
    case GlObjectType::Framebuffer:
      glGenFramebuffers(1, &id);
      break;
    case GlObjectType::Renderbuffer:
      glGenRenderbuffers(1, &id);
      break;
    case GlObjectType::Program:
      id = glCreateProgram();
      break;
    // No GL call is made for this type, so id keeps its 0, which a GlHandle treats as empty.
    case GlObjectType::Shader:
      ENGINE_ASSERT(false, "CreateGlObject: a shader needs its stage; adopt glCreateShader's name");
      break;
  }
  return id;
}

}  // namespace engine
