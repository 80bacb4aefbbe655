#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Simple shapes built in code: for samples, tools, the environment of previews and tests.
class Primitives {
 public:
  // An axis-aligned box around `center` with the given half extents, wound outwards
  // (cross(b − a, c − a) points out of every face), with normals and bounds. With split vertices
  // each face has four vertices of its own (24 in all) and shades flat; otherwise the 8 corners
  // are shared.
  static std::shared_ptr<Mesh> Box(glm::vec3 center, glm::vec3 half, bool splitVertices = true);
};

}  // namespace engine
