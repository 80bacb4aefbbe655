/*
 * Runs rigid bodies through a real physics world, stepped by the fixture's headless driver, and
 * compares them with results worked out by hand. Forces, torques and explosions collect in a body
 * as pending velocity changes and take effect at the next step, so some tests read the pending
 * value directly and others step and look at velocity and position. Further tests cover resting
 * contact, kinematic bodies, transforms moved by scripts, and bodies entering and leaving the
 * world. Bodies find their world without being handed it, so the fixture must have created it
 * before a test makes any.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TestMeshes.h"

namespace engine {
namespace {

// Length of one physics step in seconds; the expected values below multiply by it, so it has to
// match the step the world uses.
constexpr float kStep = 0.02f;

// Frames of 0.02 s with one physics step each, in a world with default gravity.
class PhysicsTest : public testing::EngineTest {
 protected:
  // The world is created after the base fixture is set up and released after the base teardown, so
  // it outlives whatever that teardown does with the bodies.
  void SetUp() override {
    EngineTest::SetUp();
    world = std::make_unique<PhysicsWorld>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    world.reset();
  }

  // A box collider of the given half size, centred on the object's origin.
  Rigidbody& MakeBox(glm::vec3 position, glm::vec3 half, float mass = 1.0f) {
    // The scene owns the object; the returned reference is good only until the object is
    // destroyed. Callers can reach the object through the body.
    GameObject& object = Scene::current().CreateGameObject("Box");
    object.transform().SetPosition(position);
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    object.AddComponent<MeshCollider>().SetSharedMesh(
        std::make_shared<Mesh>(test::MakeBox(glm::vec3(0.0f), half, false)));
    return body;
  }

  // Without gravity, any change in velocity or position comes from what the test itself applies.
  Rigidbody& MakeFloatingBox(glm::vec3 position, float mass = 1.0f) {
    Rigidbody& body = MakeBox(position, glm::vec3(0.5f), mass);
    body.SetUseGravity(false);
    return body;
  }

  std::unique_ptr<PhysicsWorld> world;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PhysicsTest, FallingBodyComesToRestOnTheGround) {
  world->SetGround(0.5f);
  Rigidbody& body = MakeBox({0, 5, 0}, glm::vec3(0.5f));
  // The box drops 4 m, which takes about 0.9 s, and the rest of the 3 s lets it settle. Its centre
  // ends half a metre above the ground at 0.5, so at 1.0.
  driver.StepSeconds(3.0);
  EXPECT_NEAR(body.transform().position().y, 1.0f, 0.02f);
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

TEST_F(PhysicsTest, WithoutGroundBodyFallsFreely) {
  Rigidbody& body = MakeBox({0, 0, 0}, glm::vec3(0.5f));
  // Fifty steps make one second, so the speed ends at 9.81. The position is −9.81 · 0.0004 · 1275
  // ≈ −5.003, a little below the −4.905 of the continuous formula.
  driver.Step(50);
  // Semi-implicit Euler: after n steps y = -g·dt²·n(n+1)/2.
  EXPECT_NEAR(body.transform().position().y, -9.81f * kStep * kStep * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
}

struct ForceCase {
  ForceMode mode;
  glm::vec3 expectedVelocity;  // for a force of (3, 0, 0) on a body of mass 2
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ForceChangesVelocityAtTheNextStep) {
  Rigidbody& body = MakeFloatingBox({0, 0, 0}, 2.0f);
  // Three calls add up to 3 + 3 − 3 = 3, which shows that forces accumulate and do not replace
  // each other.
  body.AddForce({3, 0, 0}, GetParam().mode);
  body.AddForce({3, 0, 0}, GetParam().mode);
  body.AddForce({-3, 0, 0}, GetParam().mode);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f)) << "forces wait for the step";
  driver.Step();
  ExpectNear(body.velocity(), GetParam().expectedVelocity, 1e-5f);
  // The body already moves with its new velocity in the step that applies the force.
  ExpectNear(body.transform().position(), GetParam().expectedVelocity * kStep, 1e-6f);
  driver.Step();
  // The second step leaves the velocity alone, so the pending forces were used up by the first.
  ExpectNear(body.velocity(), GetParam().expectedVelocity, 1e-5f);
}

// With mass 2 and a step of 0.02: Force gives 3 · 0.02 / 2 = 0.03, Acceleration skips the mass for
// 0.06, Impulse skips the time for 1.5, and VelocityChange skips both.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, {3 * kStep / 2, 0, 0}},
                                           ForceCase{ForceMode::Acceleration, {3 * kStep, 0, 0}},
                                           ForceCase{ForceMode::Impulse, {1.5f, 0, 0}},
                                           ForceCase{ForceMode::VelocityChange, {3, 0, 0}}));

TEST_F(PhysicsTest, TorqueImpulseTurnsACubeByItsInertia) {
  // A 2 m cube of 3 kg: I = m·(2² + 2²)/12 = 2 about every axis.
  Rigidbody& body = MakeBox({0, 0, 0}, glm::vec3(1.0f), 3.0f);
  body.SetUseGravity(false);
  ExpectNear(body.inertiaTensor(), glm::vec3(2.0f), 1e-5f);
  // The impulse over the moment gives 4 / 2 = 2 rad/s. Drag takes about 0.002 of that, inside the
  // tolerance of 0.005.
  body.AddTorque({0, 0, 4}, ForceMode::Impulse);
  driver.Step();
  // Angular drag takes a thousandth off in one step.
  ExpectNear(body.angularVelocity(), {0, 0, 2}, 5e-3f);
}

TEST_F(PhysicsTest, TorqueGoesThroughTheInertiaOfTheTurnedBody) {
  // A 1 × 2 × 3 m box of 12 kg: I = (13, 10, 5). Turned 90° about z, its own y axis lies along
  // world x, so a torque about world x meets the moment 10.
  Rigidbody& body = MakeBox({0, 0, 0}, {0.5f, 1.0f, 1.5f}, 12.0f);
  body.SetUseGravity(false);
  ExpectNear(body.inertiaTensor(), {13, 10, 5}, 1e-4f);
  body.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  // 20 / 10 = 2. Had the turn been ignored, the moment 13 would give about 1.54. No step runs in
  // between, so the rotation set on the transform must count at once.
  body.AddTorque({20, 0, 0}, ForceMode::Impulse);
  ExpectNear(body.pendingAngularVelocityChange(), {2, 0, 0}, 1e-5f);
}

struct ExplosionCase {
  glm::vec3 position;  // of the body, the explosion at the origin with radius 10
  float upwards;
  glm::vec3 expectedChange;  // force 250 in the default mode on a 1 kg body
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, PushFallsOffLinearlyWithDistance) {
  Rigidbody& body = MakeFloatingBox(GetParam().position);
  // The change is 250 · (1 − distance / 10) · 0.02 for a mass of 1. At 2.5 m that is 250 · 0.75 ·
  // 0.02 = 3.75.
  body.AddExplosionForce(250, {0, 0, 0}, 10, GetParam().upwards);
  ExpectNear(body.pendingVelocityChange(), GetParam().expectedChange, 1e-4f);
}

// At 10.5 m the linear factor would be negative and pull the body in; it must give nothing
// instead. At distance 0 there is no direction to push along, so the result is zero and not a NaN.
INSTANTIATE_TEST_SUITE_P(
    Distances, ExplosionTest,
    ::testing::Values(ExplosionCase{{2.5f, 0, 0}, 0, {250 * 0.75f * kStep, 0, 0}},
                      ExplosionCase{{0, 0, -5}, 0, {0, 0, -250 * 0.5f * kStep}},
                      ExplosionCase{{0, 9, 0}, 0, {0, 250 * 0.1f * kStep, 0}},
                      ExplosionCase{{10.5f, 0, 0}, 0, {0, 0, 0}},
                      ExplosionCase{{0, 0, 0}, 0, {0, 0, 0}},
                      // Lowered centre (0, −3, 0): direction (4, 3, 0)/5, distance still 4.
                      ExplosionCase{
                          {4, 0, 0}, 3, glm::vec3(0.8f, 0.6f, 0) * (250 * 0.6f * kStep)}));

TEST_F(PhysicsTest, ExplosionWithoutRadiusPushesWithFullForceAtAnyDistance) {
  Rigidbody& body = MakeFloatingBox({100, 0, 0});
  // A radius of 0 switches the falloff off, so even at 100 m the change is the full 250 · 0.02 =
  // 5.
  body.AddExplosionForce(250, {0, 0, 0}, 0);
  ExpectNear(body.pendingVelocityChange(), {250 * kStep, 0, 0}, 1e-4f);
}

TEST_F(PhysicsTest, ExplosionMeasuresFromTheCentreOfMassOfTheColliders) {
  // The collider sits 3 m beside the object's origin, which lies on the explosion centre.
  GameObject& object = Scene::current().CreateGameObject("Part");
  Rigidbody& body = object.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  object.AddComponent<MeshCollider>().SetSharedMesh(
      std::make_shared<Mesh>(test::MakeBox({3, 0, 0}, glm::vec3(0.5f), false)));
  ExpectNear(body.worldCenterOfMass(), {3, 0, 0}, 1e-5f);
  // The distance is 3, so the factor is 0.7. Measured from the object's origin it would be 0, and
  // there would be no push at all.
  body.AddExplosionForce(250, {0, 0, 0}, 10);
  ExpectNear(body.pendingVelocityChange(), {250 * 0.7f * kStep, 0, 0}, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesVelocityAndGravity) {
  Rigidbody& body = MakeBox({0, 2, 0}, glm::vec3(0.5f));
  body.SetIsKinematic(true);
  body.AddForce({0, 100, 0}, ForceMode::Impulse);
  body.AddTorque({0, 100, 0}, ForceMode::Impulse);
  body.AddExplosionForce(250, {0, 0, 0}, 10);
  // Setting a velocity must be ignored as well, or the body would drift along x during the steps
  // below.
  body.SetVelocity({5, 0, 0});
  body.SetAngularVelocity({5, 0, 0});
  EXPECT_EQ(body.pendingVelocityChange(), glm::vec3(0.0f));
  EXPECT_EQ(body.pendingAngularVelocityChange(), glm::vec3(0.0f));
  // In these 25 steps gravity would have pulled a dynamic body down by about 1.28 m.
  driver.Step(25);
  ExpectNear(body.transform().position(), {0, 2, 0}, 1e-6f);
  EXPECT_EQ(body.transform().rotation(), glm::identity<glm::quat>());
}

TEST_F(PhysicsTest, ReleasedKinematicBodyStartsWhereScriptMovedItWithTheGivenVelocity) {
  Rigidbody& body = MakeBox({0, 0, 0}, glm::vec3(0.5f));
  body.SetUseGravity(false);
  body.SetIsKinematic(true);
  for (int i = 1; i <= 10; ++i) {
    // Moving 0.1 m per step amounts to 5 m/s. The check after release makes sure this speed is not
    // turned into a velocity.
    body.transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
    driver.Step();
  }
  body.SetIsKinematic(false);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f)) << "the scripted motion does not carry over";
  body.SetVelocity({0, 0, 2});
  driver.Step();
  // x stays where the script left it, at 1.0, and z has moved by one step at 2 m/s, 0.04.
  ExpectNear(body.transform().position(), {1.0f, 0, 2 * kStep}, 1e-5f);
}

TEST_F(PhysicsTest, ScriptMovingADynamicBodyTeleportsIt) {
  Rigidbody& body = MakeFloatingBox({0, 0, 0});
  body.SetVelocity({1, 0, 0});
  driver.Step();
  // The new position replaces the simulated one, while the velocity survives: the next step adds 1
  // · 0.02 to x.
  body.transform().SetPosition({5, 5, 5});
  driver.Step();
  ExpectNear(body.transform().position(), {5 + kStep, 5, 5}, 1e-5f);
}

TEST_F(PhysicsTest, ConvexBoxColliderLandsFlatOnAFace) {
  world->SetGround(0.0f);
  Rigidbody& body = MakeBox({0, 3, 0}, {0.5f, 0.25f, 0.75f});
  // Tilted about all three axes, so the box first meets the ground off a face and has to tumble
  // until it lies flat.
  body.transform().SetEulerAngles({25, 10, 35});
  driver.StepSeconds(5.0);
  const Transform& t = body.transform();
  // One of the box's own axes points straight up or down...
  const float up = std::max({std::abs(glm::dot(t.right(), glm::vec3(0, 1, 0))),
                             std::abs(glm::dot(t.up(), glm::vec3(0, 1, 0))),
                             std::abs(glm::dot(t.forward(), glm::vec3(0, 1, 0)))});
  // A cosine above 0.999 allows a tilt of about 2.6 degrees. Any face may end up underneath, so
  // the largest of the three axes counts, whatever its sign.
  EXPECT_GT(up, 0.999f);
  // ...and its lowest corners touch the ground.
  float lowest = 1e9f;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the sign for x, y and z, so 0 to 7 visits each corner once; 5
    // gives (0.5, −0.25, 0.75).
    const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.25f : -0.25f,
                           (i & 4) ? 0.75f : -0.75f);
    lowest = std::min(lowest, t.TransformPoint(corner).y);
  }
  EXPECT_NEAR(lowest, 0.0f, 0.02f);
}

TEST_F(PhysicsTest, BodyLeavesTheWorldWhileInactiveAndWhenDestroyed) {
  Rigidbody& body = MakeFloatingBox({0, 0, 0});
  EXPECT_EQ(world->bodyCount(), 1);
  body.gameObject().SetActive(false);
  EXPECT_EQ(world->bodyCount(), 0);
  // A force on an inactive body is dropped, not saved up. Had it been kept, the step after
  // reactivation would move the body by 10 · 0.02 = 0.2 m.
  body.AddForce({0, 0, 10}, ForceMode::VelocityChange);
  EXPECT_EQ(body.pendingVelocityChange(), glm::vec3(0.0f));
  driver.Step();
  body.gameObject().SetActive(true);
  EXPECT_EQ(world->bodyCount(), 1);
  driver.Step();
  ExpectNear(body.transform().position(), glm::vec3(0.0f), 1e-6f);
  Destroy(body.gameObject());
  // The count is read only after another step, whereas deactivation above shows in the count at
  // once.
  driver.Step();
  EXPECT_EQ(world->bodyCount(), 0);
}

TEST_F(PhysicsTest, ColliderGivenLaterReshapesTheBody) {
  world->SetGround(0.0f);
  GameObject& object = Scene::current().CreateGameObject("Shaving");
  object.transform().SetPosition({0, 1, 0});
  Rigidbody& body = object.AddComponent<Rigidbody>();
  MeshCollider& collider = object.AddComponent<MeshCollider>();
  // These steps run while the collider still has no mesh, so the shape arrives on a body that is
  // already being simulated.
  driver.Step(5);
  collider.SetSharedMesh(std::make_shared<Mesh>(test::MakeBox({0, 0, 0}, glm::vec3(0.5f), false)));
  driver.StepSeconds(3.0);
  // Resting at half the box's height above the ground proves that contact uses the mesh assigned
  // later.
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace engine
