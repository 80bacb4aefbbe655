#pragma once

#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Rigidbody;

// The rigid-body simulation of the scene. The runtime owns one; while it lives it is current(),
// enabled rigid bodies join it, and it steps once per fixed step from the loop's physics hook
// (a single step of the fixed delta time, no substeps of its own).
//
// Every body's transform is the truth for kinematic bodies (read each step) and is written back
// after each step for dynamic ones; a dynamic body whose transform a script moved between steps
// is teleported there before the next step.
class PhysicsWorld {
 public:
  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  // Bodies still in the world leave it (their components stay and keep their settings).
  ~PhysicsWorld();

  // The world created last and not yet destroyed, or null.
  static PhysicsWorld* current() noexcept;

  glm::vec3 gravity() const noexcept { return gravity_; }
  void SetGravity(glm::vec3 gravity);

  // A static, infinite plane through (0, height, 0) with the given normal, so falling things
  // land somewhere. One at a time; setting it again moves it.
  void SetGround(float height, glm::vec3 normal = glm::vec3(0, 1, 0));
  void RemoveGround();
  bool hasGround() const noexcept;

  // One simulation step of seconds: pending forces, then integration and contacts, then the
  // transforms of moving bodies.
  void Step(float seconds);

  int bodyCount() const noexcept { return static_cast<int>(bodies_.size()); }

 private:
  friend class Rigidbody;
  struct Impl;
  struct Body;

  // Rigidbody's side: joining and leaving, and reading or changing the simulated state. A body
  // is (re)built from the component's colliders lazily, at the next step or query.
  void Add(Rigidbody& rigidbody);
  void Remove(Rigidbody& rigidbody);
  void Reconfigure(Rigidbody& rigidbody);
  void MarkShapeDirty(Rigidbody& rigidbody);
  glm::vec3 LinearVelocity(Rigidbody& rigidbody);
  void SetLinearVelocity(Rigidbody& rigidbody, glm::vec3 velocity);
  glm::vec3 AngularVelocity(Rigidbody& rigidbody);
  void SetAngularVelocity(Rigidbody& rigidbody, glm::vec3 velocity);
  glm::vec3 WorldCenterOfMass(Rigidbody& rigidbody);
  glm::mat3 InverseInertiaWorld(Rigidbody& rigidbody);
  glm::vec3 InertiaTensor(Rigidbody& rigidbody);

  Body& BodyOf(Rigidbody& rigidbody);
  void Build(Body& body);

  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<Body>> bodies_;
};

}  // namespace engine
