#pragma once

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine::test {

// The engine's box without its normals, so that tests see what RecalculateNormals makes of it.
inline Mesh MakeBox(glm::vec3 center, glm::vec3 half, bool splitVertices) {
  Mesh mesh = *Primitives::Box(center, half, splitVertices);
  mesh.SetNormals({});
  return mesh;
}

}  // namespace engine::test
