/*
 * Forwards transform and name to the owning game object, so both need an attached component; a
 * copy starts unattached.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component(const Component& other) : Object(other) {}

Component::~Component() = default;

Transform& Component::transform() const noexcept {
  return gameObject_->transform();
}

const std::string& Component::name() const noexcept {
  return gameObject_->name();
}

}  // namespace engine
