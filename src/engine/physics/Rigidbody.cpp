/*
 * Keeps a body's settings and turns forces and torques into velocity changes that wait for the
 * physics step. The body asks the current PhysicsWorld to add it on enable, and asks its own world
 * to remove it on disable or destruction. While world_ is set, settings, velocities and shape
 * changes are passed on to that world and reads come from it. Without a world, the body's own
 * fields or its transform answer, and forces are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Keeps the inverse mass finite.
constexpr float kMinimumMass = 1e-7f;

}  // namespace

// The velocities, pending changes, world_ and body_ keep their defaults, so the copy never takes
// the original's place in the world.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_) {}

Rigidbody::~Rigidbody() {
  if (world_ != nullptr) {
    world_->Remove(*this);
  }
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::current()) {
    world->Add(*this);
  }
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) {
    world_->Remove(*this);
  }
  // Changes gathered but not yet applied are dropped, so they cannot act on the body once it is
  // enabled again.
  pendingLinear_ = glm::vec3(0.0f);
  pendingAngular_ = glm::vec3(0.0f);
}

void Rigidbody::SetMass(float mass) {
  mass_ = std::max(mass, kMinimumMass);
  if (world_ != nullptr) {
    world_->Reconfigure(*this);
  }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) {
    return;
  }
  isKinematic_ = kinematic;
  // Clears the fields and the world directly, because SetVelocity returns early for a body that
  // has just become kinematic.
  velocity_ = glm::vec3(0.0f);
  angularVelocity_ = glm::vec3(0.0f);
  pendingLinear_ = glm::vec3(0.0f);
  pendingAngular_ = glm::vec3(0.0f);
  if (world_ != nullptr) {
    world_->Reconfigure(*this);
    // A kinematic body's simulated velocity follows its scripted motion; none of it carries over.
    world_->SetLinearVelocity(*this, glm::vec3(0.0f));
    world_->SetAngularVelocity(*this, glm::vec3(0.0f));
  }
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (world_ != nullptr) {
    world_->Reconfigure(*this);
  }
}

glm::vec3 Rigidbody::velocity() {
  return world_ != nullptr ? world_->LinearVelocity(*this) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  if (isKinematic_) {
    return;
  }
  velocity_ = velocity;
  if (world_ != nullptr) {
    world_->SetLinearVelocity(*this, velocity);
  }
}

glm::vec3 Rigidbody::angularVelocity() {
  return world_ != nullptr ? world_->AngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
  if (isKinematic_) {
    return;
  }
  angularVelocity_ = velocity;
  if (world_ != nullptr) {
    world_->SetAngularVelocity(*this, velocity);
  }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (world_ == nullptr || isKinematic_) {
    return;
  }
  const float dt = Time::fixedDeltaTime();
  switch (mode) {
    case ForceMode::Force:
      // A force of 10 on a mass of 2 with a step of 0.02 adds 0.1; the same vector as an Impulse
      // adds 5.
      pendingLinear_ += force * dt / mass_;
      break;
    case ForceMode::Acceleration:
      pendingLinear_ += force * dt;
      break;
    case ForceMode::Impulse:
      pendingLinear_ += force / mass_;
      break;
    case ForceMode::VelocityChange:
      pendingLinear_ += force;
      break;
  }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (world_ == nullptr || isKinematic_) {
    return;
  }
  const float dt = Time::fixedDeltaTime();
  switch (mode) {
    case ForceMode::Force:
      pendingAngular_ += world_->InverseInertiaWorld(*this) * torque * dt;
      break;
    case ForceMode::Acceleration:
      pendingAngular_ += torque * dt;
      break;
    case ForceMode::Impulse:
      pendingAngular_ += world_->InverseInertiaWorld(*this) * torque;
      break;
    case ForceMode::VelocityChange:
      pendingAngular_ += torque;
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (world_ == nullptr || isKinematic_) {
    return;
  }
  const glm::vec3 point = worldCenterOfMass();
  const float distance = glm::distance(point, centre);
  if (radius > 0.0f && distance > radius) {
    return;
  }
  // Lowering the centre tilts only the direction; the falloff still uses the distance to the real
  // centre.
  const glm::vec3 away = point - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(away);
  // When the two points coincide there is no direction to push in, and the division below would
  // give NaN.
  if (length <= 0.0f) {
    return;
  }
  // With force 100, radius 10 and distance 4 the falloff is 0.6, so AddForce gets a vector of
  // length 60.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  AddForce(away / length * (force * falloff), mode);
}

glm::vec3 Rigidbody::worldCenterOfMass() {
  return world_ != nullptr ? world_->WorldCenterOfMass(*this) : transform().position();
}

glm::vec3 Rigidbody::inertiaTensor() {
  // A cube of side 1 has mass / 6 about each axis, so a mass of 3 gives 0.5.
  return world_ != nullptr ? world_->InertiaTensor(*this) : glm::vec3(mass_ / 6.0f);
}

void Rigidbody::CollidersChanged() {
  if (world_ != nullptr) {
    world_->MarkShapeDirty(*this);
  }
}

}  // namespace engine
