/*
 * Builds a ray, passing its direction through Normalized once, at construction.
 */
#include "engine/math/Ray.h"

#include "engine/math/VectorMath.h"

namespace engine {

Ray::Ray(glm::vec3 origin, glm::vec3 direction)
    : origin_(origin), direction_(Normalized(direction)) {}

}  // namespace engine
