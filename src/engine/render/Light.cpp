/*
 * Registers the light with RenderWorld while it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() {
  RenderWorld::Add(this);
}

void Light::OnDisable() {
  RenderWorld::Remove(this);
}

}  // namespace engine
