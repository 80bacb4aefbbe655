/*
 * Mirrors enabled rigid bodies into a Bullet world and steps it from the loop's hook. Add creates
 * a Body record per component, and Build turns its colliders into Bullet objects, again whenever
 * the record is dirty. Step carries script changes into Bullet, simulates, then limits spin, while
 * BodyMotionState moves poses between Bullet and the transforms. Bullet keeps raw pointers to
 * shapes, motion states and bodies, so a body must leave the world before anything it uses is
 * freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Bullet pads convex shapes outward by a margin; a small one keeps resting bodies visually on
// the surface they lie on.
constexpr float kHullMargin = 0.005f;
// Bullet multiplies the friction of two touching bodies, so a body on the ground gets 0.6 * 0.6 =
// 0.36.
constexpr float kFriction = 0.6f;
// The platform's default angular drag and angular speed limit.
constexpr float kAngularDamping = 0.05f;
constexpr float kMaxAngularSpeed = 50.0f;

PhysicsWorld* currentWorld = nullptr;

btVector3 ToBullet(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
glm::vec3 FromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
// Bullet's constructor takes w last while glm's takes it first, so the component order differs
// between the two conversions.
btQuaternion ToBullet(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
glm::quat FromBullet(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

// The hook takes no world argument, so the step reaches its world through currentWorld.
void StepCurrentWorld() {
  if (currentWorld != nullptr) {
    currentWorld->Step(Time::deltaTime());
  }
}

}  // namespace

// Bullet's objects, in the order they depend on one another; members are destroyed in reverse.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::unique_ptr<btStaticPlaneShape> groundShape;
  std::unique_ptr<btRigidBody> ground;

  // Runs before any member is destroyed, so the ground can still be taken out of a live world.
  ~Impl() { RemoveGround(); }

  void RemoveGround() {
    if (ground) {
      world.removeRigidBody(ground.get());
    }
    ground.reset();
    groundShape.reset();
  }
};

// Links the Bullet body to its object's transform. The Bullet body sits at the centre of mass;
// the object's origin is centreOfMass behind it in the body's axes.
class BodyMotionState final : public btMotionState {
 public:
  BodyMotionState(Rigidbody& owner, glm::vec3 centreOfMass)
      : owner_(&owner), centreOfMass_(centreOfMass) {}

  void getWorldTransform(btTransform& out) const override {
    const Transform& t = owner_->transform();
    const glm::quat turn = t.rotation();
    out.setRotation(ToBullet(turn));
    // With no turn and a centre of mass at (0, 1, 0), an object at (0, 4, 0) puts the Bullet body
    // at (0, 5, 0); setWorldTransform undoes exactly this.
    out.setOrigin(ToBullet(t.position() + turn * centreOfMass_));
  }

  void setWorldTransform(const btTransform& in) override {
    const glm::quat turn = FromBullet(in.getRotation());
    Transform& t = owner_->transform();
    t.SetRotation(turn);
    t.SetPosition(FromBullet(in.getOrigin()) - turn * centreOfMass_);
    // Without this, the next Step would take physics' own write for a move by script and teleport
    // the body.
    Remember();
  }

  // What the object's pose was when physics last wrote or read it: anything else is a move by
  // script.
  void Remember() {
    // Reads the pose back from the transform instead of keeping the values written, so rounding
    // inside the transform cannot look like a move.
    const Transform& t = owner_->transform();
    position = t.position();
    rotation = t.rotation();
  }
  bool MovedByScript() const {
    const Transform& t = owner_->transform();
    // Exact comparison is intended: the smallest change counts as a move.
    return t.position() != position || t.rotation() != rotation;
  }

  glm::vec3 position{0.0f};
  glm::quat rotation = glm::identity<glm::quat>();

 private:
  Rigidbody* owner_;
  glm::vec3 centreOfMass_;
};

struct PhysicsWorld::Body {
  explicit Body(Rigidbody& rigidbody) : owner(&rigidbody) {}

  Rigidbody* owner;
  // Set when the Bullet objects no longer match the colliders; Step and BodyOf rebuild before
  // using them.
  bool dirty = true;
  glm::vec3 centreOfMass{0.0f};  // body axes, from the object's origin
  glm::vec3 inertia{1.0f};       // principal moments, body axes
  // Declared in dependency order: the body uses the motion state and the shape, the compound
  // shape uses the hulls.
  std::vector<std::unique_ptr<btConvexHullShape>> hulls;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<BodyMotionState> motion;
  std::unique_ptr<btRigidBody> body;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(ToBullet(gravity_));
  currentWorld = this;
  Loop::SetPhysicsHook(&StepCurrentWorld);
  // Bodies enabled before the world existed join it now.
  for (Rigidbody* rigidbody : FindObjectsOfType<Rigidbody>()) {
    if (rigidbody->isActiveAndEnabled()) {
      Add(*rigidbody);
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  // Each Remove erases one entry, so the loop ends, and it saves the velocities into the component
  // while the Bullet world still exists.
  while (!bodies_.empty()) {
    Remove(*bodies_.back()->owner);
  }
  // A world created later may have taken over; its pointer and hook must then stay.
  if (currentWorld == this) {
    currentWorld = nullptr;
    Loop::SetPhysicsHook(nullptr);
  }
}

PhysicsWorld* PhysicsWorld::current() noexcept {
  return currentWorld;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(ToBullet(gravity));
}

void PhysicsWorld::SetGround(float height, glm::vec3 normal) {
  // The old body has to leave the world before its shape is replaced.
  impl_->RemoveGround();
  // The normal must not be zero, since normalising it would give NaN.
  const glm::vec3 n = glm::normalize(normal);
  // Bullet wants the plane constant n·p, which for the point (0, height, 0) is n.y * height:
  // normal (0, 0.8, 0.6) at height 5 gives 4.
  impl_->groundShape = std::make_unique<btStaticPlaneShape>(ToBullet(n), n.y * height);
  // Zero mass makes the body static, and it needs no motion state because it never moves.
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, impl_->groundShape.get());
  info.m_friction = kFriction;
  impl_->ground = std::make_unique<btRigidBody>(info);
  impl_->world.addRigidBody(impl_->ground.get());
}

void PhysicsWorld::RemoveGround() {
  impl_->RemoveGround();
}

bool PhysicsWorld::hasGround() const noexcept {
  return impl_->ground != nullptr;
}

// The first pass must finish for all bodies before the simulation runs; it also leaves each entry
// with a built body, which the second pass dereferences unchecked.
void PhysicsWorld::Step(float seconds) {
  for (const auto& entry : bodies_) {
    Body& b = *entry;
    if (b.dirty) {
      Build(b);
    }
    Rigidbody& owner = *b.owner;
    // Bullet fetches a kinematic pose itself through getWorldTransform, so there is nothing to
    // push.
    if (owner.isKinematic()) {
      continue;
    }
    if (b.motion->MovedByScript()) {
      btTransform pose;
      b.motion->getWorldTransform(pose);
      b.body->setWorldTransform(pose);
      // Bullet derives the pose it writes back from the interpolation transform, so both have to
      // move.
      b.body->setInterpolationWorldTransform(pose);
      b.motion->Remember();
      // A sleeping body would otherwise hang at its new place without falling.
      b.body->activate();
    }
    if (owner.pendingLinear_ != glm::vec3(0.0f) || owner.pendingAngular_ != glm::vec3(0.0f)) {
      // The pending values are added as velocity changes, with no mass or time factor here, and
      // cleared so that they act once.
      b.body->setLinearVelocity(b.body->getLinearVelocity() + ToBullet(owner.pendingLinear_));
      b.body->setAngularVelocity(b.body->getAngularVelocity() + ToBullet(owner.pendingAngular_));
      owner.pendingLinear_ = glm::vec3(0.0f);
      owner.pendingAngular_ = glm::vec3(0.0f);
      b.body->activate();
    }
  }
  // Zero substeps: exactly one step of the given length.
  impl_->world.stepSimulation(seconds, 0);
  for (const auto& entry : bodies_) {
    btRigidBody& body = *entry->body;
    const btVector3 w = body.getAngularVelocity();
    if (w.length2() > kMaxAngularSpeed * kMaxAngularSpeed) {
      // Scaling keeps the spin axis: (60, 80, 0) has length 100 and becomes (30, 40, 0).
      body.setAngularVelocity(w * (kMaxAngularSpeed / w.length()));
    }
  }
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
  // A body belongs to one world at a time; joining again, or joining a second world, does nothing.
  if (rigidbody.world_ != nullptr) {
    return;
  }
  auto& body = bodies_.emplace_back(std::make_unique<Body>(rigidbody));
  rigidbody.world_ = this;
  // This raw pointer stays valid when bodies_ grows, because the vector holds owning pointers and
  // not the records themselves.
  rigidbody.body_ = body.get();
  Build(*body);
  // Has to follow Build, which creates the Bullet body with zero velocity. The stored velocities
  // let a body that left the world resume its motion.
  body->body->setLinearVelocity(
      ToBullet(rigidbody.isKinematic() ? glm::vec3(0.0f) : rigidbody.velocity_));
  body->body->setAngularVelocity(
      ToBullet(rigidbody.isKinematic() ? glm::vec3(0.0f) : rigidbody.angularVelocity_));
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
  if (rigidbody.world_ != this) {
    return;
  }
  Body& b = BodyOf(rigidbody);
  if (b.body) {
    // Saves the motion for a later Add; a kinematic body keeps the velocities stored in its
    // component.
    if (!rigidbody.isKinematic()) {
      rigidbody.velocity_ = FromBullet(b.body->getLinearVelocity());
      rigidbody.angularVelocity_ = FromBullet(b.body->getAngularVelocity());
    }
    impl_->world.removeRigidBody(b.body.get());
  }
  rigidbody.world_ = nullptr;
  rigidbody.body_ = nullptr;
  const auto it = std::find_if(bodies_.begin(), bodies_.end(),
                               [&](const auto& entry) { return entry.get() == &b; });
  // Destroys the record, so b dangles from here on.
  bodies_.erase(it);
}

// Rebuilds immediately, whereas MarkShapeDirty leaves the work to the next use.
void PhysicsWorld::Reconfigure(Rigidbody& rigidbody) {
  Build(BodyOf(rigidbody));
}

void PhysicsWorld::MarkShapeDirty(Rigidbody& rigidbody) {
  BodyOf(rigidbody).dirty = true;
}

glm::vec3 PhysicsWorld::LinearVelocity(Rigidbody& rigidbody) {
  return FromBullet(BodyOf(rigidbody).body->getLinearVelocity());
}

void PhysicsWorld::SetLinearVelocity(Rigidbody& rigidbody, glm::vec3 velocity) {
  btRigidBody& body = *BodyOf(rigidbody).body;
  body.setLinearVelocity(ToBullet(velocity));
  // Bullet does not integrate sleeping bodies, so a new velocity needs a wake-up to take effect.
  body.activate();
}

glm::vec3 PhysicsWorld::AngularVelocity(Rigidbody& rigidbody) {
  return FromBullet(BodyOf(rigidbody).body->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rigidbody, glm::vec3 velocity) {
  btRigidBody& body = *BodyOf(rigidbody).body;
  body.setAngularVelocity(ToBullet(velocity));
  body.activate();
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(Rigidbody& rigidbody) {
  const Body& b = BodyOf(rigidbody);
  const Transform& t = rigidbody.transform();
  // Uses the transform and not Bullet's pose, so a move by script shows before the next step.
  return t.position() + t.rotation() * b.centreOfMass;
}

glm::mat3 PhysicsWorld::InverseInertiaWorld(Rigidbody& rigidbody) {
  const Body& b = BodyOf(rigidbody);
  const glm::mat3 axes = glm::mat3_cast(rigidbody.transform().rotation());
  glm::mat3 inverse(0.0f);
  for (int i = 0; i < 3; ++i) {
    // A zero moment, as for hulls with no extent across an axis, maps to 0, meaning torque cannot
    // turn the body about that axis.
    inverse[i][i] = b.inertia[i] > 0.0f ? 1.0f / b.inertia[i] : 0.0f;
  }
  // The columns of axes are the body's axes in world space, so the transpose takes a vector into
  // body space, the diagonal scales it and axes brings it back.
  return axes * inverse * glm::transpose(axes);
}

glm::vec3 PhysicsWorld::InertiaTensor(Rigidbody& rigidbody) {
  return BodyOf(rigidbody).inertia;
}

// The rigid body must have joined a world, since body_ is dereferenced unchecked. Returned
// references are up to date with the colliders.
PhysicsWorld::Body& PhysicsWorld::BodyOf(Rigidbody& rigidbody) {
  Body& b = *rigidbody.body_;
  if (b.dirty) {
    Build(b);
  }
  return b;
}

// Replaces all Bullet objects of one record: save velocities, tear down, gather hull points,
// derive mass properties, create the new body and add it to the world.
void PhysicsWorld::Build(Body& b) {
  Rigidbody& owner = *b.owner;
  btVector3 linear(0, 0, 0);
  btVector3 angular(0, 0, 0);
  if (b.body) {
    linear = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
    impl_->world.removeRigidBody(b.body.get());
  }
  // Users go before what they use: the body, then its motion state and shape, and the hulls last.
  b.body.reset();
  b.motion.reset();
  b.shape.reset();
  b.hulls.clear();

  // Hull points in the body's own axes, from its origin and without its scale (Bullet frames
  // are rigid), so every collider's placement and scale is baked into its points.
  const Transform& frame = owner.transform();
  const glm::quat toBody = glm::inverse(frame.rotation());
  const glm::vec3 origin = frame.position();
  std::vector<MeshCollider*> colliders;
  owner.gameObject().GetComponentsInChildren<MeshCollider>(false, colliders);
  std::vector<std::vector<glm::vec3>> points;
  glm::vec3 low(std::numeric_limits<float>::max());
  glm::vec3 high(std::numeric_limits<float>::lowest());
  for (MeshCollider* collider : colliders) {
    // The search also reaches colliders under a nested rigid body; the attachedRigidbody test
    // leaves those to their own body.
    if (!collider->isActiveAndEnabled() || collider->attachedRigidbody() != &owner ||
        !collider->sharedMesh() || collider->sharedMesh()->vertices().empty()) {
      continue;
    }
    const Transform& place = collider->transform();
    auto& hull = points.emplace_back();
    for (const glm::vec3& v : collider->sharedMesh()->vertices()) {
      const glm::vec3 p = toBody * (place.TransformPoint(v) - origin);
      hull.push_back(p);
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  }

  const float mass = owner.mass();
  if (points.empty()) {
    b.centreOfMass = glm::vec3(0.0f);
    // Equals the inertia of a solid unit cube, mass / 12 * (1 + 1), so a body without hulls can
    // still spin.
    b.inertia = glm::vec3(mass / 6.0f);
    b.shape = std::make_unique<btEmptyShape>();
  } else {
    // The bounding box stands in for the hulls' mass distribution.
    b.centreOfMass = (low + high) * 0.5f;
    const glm::vec3 size = high - low;
    const glm::vec3 squared = size * size;
    // The solid box formula: mass 12 and size (1, 2, 3) give squares (1, 4, 9) and moments (13,
    // 10, 5).
    b.inertia = mass / 12.0f *
                glm::vec3(squared.y + squared.z, squared.x + squared.z, squared.x + squared.y);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(points.size()));
    for (const auto& hullPoints : points) {
      auto& hull = b.hulls.emplace_back(std::make_unique<btConvexHullShape>());
      for (const glm::vec3& p : hullPoints) {
        // Bullet takes a body's origin as its centre of mass, so the points are shifted to it.
        // Passing false puts off the bounds update, done once after the loop.
        hull->addPoint(ToBullet(p - b.centreOfMass), false);
      }
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      compound->addChildShape(btTransform::getIdentity(), hull.get());
    }
    b.shape = std::move(compound);
  }

  // Must exist before the body, whose constructor reads its starting pose from it.
  b.motion = std::make_unique<BodyMotionState>(owner, b.centreOfMass);
  const bool kinematic = owner.isKinematic();
  // Bullet expects zero mass and inertia for a body that forces must not move.
  btRigidBody::btRigidBodyConstructionInfo info(
      kinematic ? 0.0f : mass, b.motion.get(), b.shape.get(),
      kinematic ? btVector3(0, 0, 0) : ToBullet(b.inertia));
  info.m_friction = kFriction;
  info.m_angularDamping = kAngularDamping;
  b.body = std::make_unique<btRigidBody>(info);
  // Records the pose the body was just built from, so the next Step sees no move by script.
  b.motion->Remember();
  int flags = b.body->getCollisionFlags();
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet skips reading the pose of a sleeping kinematic body, so this one must stay awake.
    b.body->setActivationState(DISABLE_DEACTIVATION);
  }
  if (points.empty()) {
    // A body without hulls still falls and turns but pushes nothing.
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  b.body->setCollisionFlags(flags);
  if (!owner.useGravity()) {
    // The flag has to be set before addRigidBody, which otherwise gives the body the world's
    // gravity.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(btVector3(0, 0, 0));
  }
  impl_->world.addRigidBody(b.body.get());
  // Carries the motion across the rebuild, so changing a collider does not stop a moving body.
  if (!kinematic) {
    b.body->setLinearVelocity(linear);
    b.body->setAngularVelocity(angular);
  }
  b.dirty = false;
}

}  // namespace engine
