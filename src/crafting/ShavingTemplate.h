#pragma once

#include <string>

class Spiral;

// Builds the shaving template the carving copies for every new shaving: a root object carrying
// the Spiral and a kinematic rigid body, and a child "Strip" with the mesh holder, the renderer
// and the mesh collider. The collider sits on the child because the strip's vertices are stored
// in the child's frame, which moves away from the root's when the shaving is placed.
//
// The template itself stays in the scene harmless: kinematic, with no shape and nothing to draw.
class ShavingTemplate {
 public:
  static Spiral& Build(std::string name = "Spiral");
};
