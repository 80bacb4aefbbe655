#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// How AddForce and AddTorque turn their vector into a velocity change, with DT the fixed step:
// Force Δv = F·DT/m, Acceleration Δv = F·DT, Impulse Δv = F/m, VelocityChange Δv = F. Torques
// go through the inverse world inertia tensor where the linear forms divide by the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body. While its object is active it is part of the current PhysicsWorld; its
// shape is the convex hulls of the enabled MeshColliders on its object and on descendants that
// have no rigid body of their own, and its centre of mass the centre of their bounding box. With
// no collider it collides with nothing and has the inertia of a unit cube of its mass.
//
// Forces are only gathered here as velocity changes and applied at the next step. Kinematic
// bodies follow their transform, ignore forces and velocity writes, and still push dynamic ones.
class Rigidbody : public Cloneable<Rigidbody, Behaviour> {
 public:
  Rigidbody() = default;
  // The copy has the settings, not the simulated state: it joins the world as a new body.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const noexcept { return mass_; }
  // Kilograms; values below a small positive floor are raised to it.
  void SetMass(float mass);
  bool isKinematic() const noexcept { return isKinematic_; }
  // Becoming kinematic stops the body; becoming dynamic starts it at rest where its transform is.
  void SetIsKinematic(bool kinematic);
  bool useGravity() const noexcept { return useGravity_; }
  void SetUseGravity(bool use);

  // World space, metres per second; a write replaces the velocity at once.
  glm::vec3 velocity();
  void SetVelocity(glm::vec3 velocity);
  // World space, radians per second.
  glm::vec3 angularVelocity();
  void SetAngularVelocity(glm::vec3 velocity);

  // World-space force and torque, applied at the centre of mass in the next step.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  // A push away from centre of force·(1 − d/radius), d the distance from centre to the centre
  // of mass, nothing beyond the radius and full force at any distance for radius 0. The
  // direction is taken from a centre lowered by upwardsModifier, which throws things upwards.
  void AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  glm::vec3 worldCenterOfMass();
  // Principal moments about the centre of mass, in the body's own axes.
  glm::vec3 inertiaTensor();

  // Colliders call this when their mesh, flag or state changes; the shape is rebuilt before
  // the next step.
  void CollidersChanged();

  // The velocity changes waiting for the next step (world space).
  glm::vec3 pendingVelocityChange() const noexcept { return pendingLinear_; }
  glm::vec3 pendingAngularVelocityChange() const noexcept { return pendingAngular_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  // Velocities kept while the body is out of a world; inside one the world holds them.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 pendingLinear_{0.0f};
  glm::vec3 pendingAngular_{0.0f};
  // Set while the body is part of a world; the world owns what body_ points to.
  PhysicsWorld* world_ = nullptr;
  PhysicsWorld::Body* body_ = nullptr;
};

}  // namespace engine
