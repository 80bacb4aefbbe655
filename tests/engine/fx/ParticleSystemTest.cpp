/*
 * Checks ParticleSystem's emission, ageing, motion and quad output against counts and positions
 * worked out by hand. Each test builds a system through MakeSystem, adjusts its settings, and then
 * either lets the driver step frames so that the emission settings produce particles, or calls
 * Emit by hand on a system that was not started on awake. Settings written after MakeSystem still
 * take effect, because emission happens in the later steps or Emit calls. Results are read back
 * through particleCount, particles, BuildVertices and the FxWorld list.
 */
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/FxWorld.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Frames of 0.02 s; every system starts with particles that outlive the test unless it says
// otherwise, emitting from a point straight along +z.
class ParticleTest : public testing::EngineTest {
 protected:
  // The object stays inactive while the fields are filled in, so playOnAwake and the start values
  // are already in place when SetActive(true) wakes the system. The long lifetime keeps particles
  // from dying during a count, and zero speed leaves them where they were emitted unless a test
  // changes that.
  ParticleSystem& MakeSystem(bool playOnAwake = true) {
    GameObject& object = Scene::current().CreateGameObject("Particles");
    object.SetActive(false);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.main.playOnAwake = playOnAwake;
    system.main.startLifetime = 100.0f;
    system.main.startSpeed = 0.0f;
    system.shape.type = ParticleShapeType::None;
    object.SetActive(true);
    return system;
  }
};

struct EmissionCase {
  // Becomes the gtest name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  float rate;
  std::vector<ParticleBurst> bursts;
  float duration;
  bool looping;
  // Frames to step; at 0.02 s each, 150 frames are 3 s.
  int frames;
  int expected;
};

// WithParamInterface is used rather than TestWithParam because ParticleTest already brings in the
// gtest Test base, and a second one would make it ambiguous.
class EmissionTest : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionTest, EmitsByRateAndBurstsThroughEachCycle) {
  const EmissionCase& c = GetParam();
  ParticleSystem& system = MakeSystem();
  system.emission.rateOverTime = c.rate;
  system.emission.bursts = c.bursts;
  system.main.duration = c.duration;
  system.main.looping = c.looping;
  driver.Step(c.frames);
  EXPECT_EQ(system.particleCount(), c.expected);
}

// Worked counts: 3 s at 10 per second give 30. 2 s at 7.5 give 15, so no fraction is lost where
// the 0.8 s cycles end. 2.9 s of a 2 s cycle hit the bursts at 0, 1 and 2 s, 5 + 3 + 5 = 13. The
// one-shot emits for 1 s only, 20 + 4 = 24. A burst timed exactly at the duration still fires
// once, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmissionTest,
    ::testing::Values(EmissionCase{"RateOverThreeSeconds", 10, {}, 5, true, 150, 30},
                      EmissionCase{"RateAcrossCycleEnds", 7.5f, {}, 0.8f, true, 100, 15},
                      EmissionCase{"BurstsEveryCycle", 0, {{0, 5}, {1, 3}}, 2, true, 145, 13},
                      EmissionCase{"OneShotStopsAtItsEnd", 20, {{0.5f, 4}}, 1, false, 150, 24},
                      EmissionCase{"BurstAtTheEndOfAOneShot", 0, {{1, 2}}, 1, false, 60, 2}),
    [](const ::testing::TestParamInfo<EmissionCase>& test) { return test.param.name; });

TEST_F(ParticleTest, OneShotStopsPlayingOnceItsParticlesDie) {
  ParticleSystem& system = MakeSystem();
  system.main.looping = false;
  system.main.duration = 0.5f;
  system.main.startLifetime = 0.3f;
  system.emission.rateOverTime = 0;
  system.emission.bursts = {{0, 10}};
  // 10 frames are 0.2 s, short of the 0.3 s lifetime, so the whole burst is alive. The 30 frames
  // that follow reach 0.8 s, past both the 0.5 s duration and the last death, which is when
  // isPlaying must turn false.
  driver.Step(10);
  EXPECT_EQ(system.particleCount(), 10);
  EXPECT_TRUE(system.isPlaying());
  driver.Step(30);
  EXPECT_FALSE(system.isEmitting());
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.isPlaying());
  system.Play();
  driver.Step();
  EXPECT_EQ(system.particleCount(), 10) << "playing again starts a new cycle";
}

TEST_F(ParticleTest, StopLetsLiveParticlesFinishTheirLives) {
  ParticleSystem& system = MakeSystem();
  system.main.startLifetime = 1.0f;
  system.emission.rateOverTime = 10;
  // 2 s is twice the lifetime, so births and deaths balance at about 10 per second times 1 s. The
  // tolerance of one allows for a particle right at its end.
  driver.Step(100);
  const int alive = system.particleCount();
  EXPECT_NEAR(alive, 10, 1);
  system.Stop();
  // Stop ends playing at once, even though particles are still alive and go on ageing.
  EXPECT_FALSE(system.isPlaying());
  driver.Step(25);
  EXPECT_GT(system.particleCount(), 0);
  EXPECT_LT(system.particleCount(), alive);
  // 25 + 26 frames are 1.02 s after Stop, just longer than the youngest particle can live.
  driver.Step(26);
  EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleTest, ClearEmptiesTheSystemWhichKeepsPlaying) {
  ParticleSystem& system = MakeSystem();
  system.emission.rateOverTime = 50;
  // 0.2 s at 50 per second gives 10. The same count after Clear shows that emission carries on
  // without a new Play.
  driver.Step(10);
  ASSERT_EQ(system.particleCount(), 10);
  system.Clear();
  EXPECT_EQ(system.particleCount(), 0);
  driver.Step(10);
  EXPECT_EQ(system.particleCount(), 10);
}

TEST_F(ParticleTest, EmitOverridesStartValuesAndParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem& system = MakeSystem(false);
  system.main.startColor = glm::vec4(0, 0, 1, 1);
  system.main.startLifetime = 0.5f;
  ParticleEmitParams params;
  params.startColor = glm::vec4(1, 0.5f, 0, 1);
  params.startLifetime = 0.2f;
  params.position = glm::vec3(1, 2, 3);
  // The first call takes colour, lifetime and position from params; the second has none and falls
  // back to main. Counting the overridden colour separates the two groups without relying on the
  // order of particles().
  system.Emit(params, 3);
  system.Emit(2);
  ASSERT_EQ(system.particleCount(), 5);
  int overridden = 0;
  for (const Particle& p : system.particles()) {
    if (p.startColor == glm::vec4(1, 0.5f, 0, 1)) {
      ++overridden;
      EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
    } else {
      EXPECT_EQ(p.startColor, glm::vec4(0, 0, 1, 1));
    }
  }
  EXPECT_EQ(overridden, 3);
  EXPECT_FALSE(system.isPlaying()) << "emitting by hand does not start the system";
  // 11 frames are 0.22 s, just past the overridden 0.2 s, so only the two default particles
  // remain. 15 more reach 0.52 s, past their 0.5 s. Ageing therefore runs although the system is
  // not playing.
  driver.Step(11);
  EXPECT_EQ(system.particleCount(), 2);
  driver.Step(15);
  EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleTest, EmissionBeyondThePoolIsDropped) {
  ParticleSystem& system = MakeSystem(false);
  system.SetMaxParticles(100);
  // The 150 particles over the limit are neither queued nor swapped in for earlier ones beyond the
  // cap; the count stops at 100.
  system.Emit(250);
  EXPECT_EQ(system.particleCount(), 100);
}

class SimulationSpaceTest : public ParticleTest,
                            public ::testing::WithParamInterface<SimulationSpace> {};

// With zero start speed, any change in position comes from the emitter. It emits at x = 1 and then
// moves to x = 6, so a world particle stays at 1 while a local one reads 6 through WorldPosition.
TEST_P(SimulationSpaceTest, WorldParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
  ParticleSystem& system = MakeSystem(false);
  system.main.simulationSpace = GetParam();
  system.transform().SetPosition({1, 0, 0});
  system.Emit(1);
  system.transform().SetPosition({6, 0, 0});
  driver.Step();
  const glm::vec3 expected =
      GetParam() == SimulationSpace::World ? glm::vec3(1, 0, 0) : glm::vec3(6, 0, 0);
  EXPECT_EQ(system.WorldPosition(system.particles()[0]), expected);
}

INSTANTIATE_TEST_SUITE_P(Spaces, SimulationSpaceTest,
                         ::testing::Values(SimulationSpace::World, SimulationSpace::Local));

TEST_F(ParticleTest, ParticlesMoveAlongTheTurnedEmitterAndFallWithGravity) {
  ParticleSystem& system = MakeSystem(false);
  system.main.simulationSpace = SimulationSpace::World;
  system.main.startSpeed = 2.0f;
  system.main.gravityModifier = 0.5f;
  // +z of the emitter turned to world +x.
  system.transform().SetEulerAngles({0, 90, 0});
  system.Emit(1);
  // Simulate advances time directly, without the driver. After 0.5 s at half gravity the fall
  // speed is 9.81 · 0.5 · 0.5, about 2.45, and x is 2 · 0.5 = 1.
  system.Simulate(0.5f);
  const Particle& p = system.particles()[0];
  EXPECT_NEAR(p.velocity.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f * 0.5f, 1e-5f);
  EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
}

// The bounds follow from the sizes set in the test. A sphere of radius 2 may send particles any
// way, hence -1. The cone's 30 degree angle allows a forward share down to cos 30° = 0.866. A box
// of side 2 has its corners at √3 = 1.7321 and emits straight ahead, as does the point.
struct ShapeCase {
  ParticleShapeType type;
  float maxDistance;  // from the emitter
  float minForward;   // least share of the speed along +z
};

class ShapeTest : public ParticleTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ParticlesStartInsideTheShapeHeadingItsWay) {
  ParticleSystem& system = MakeSystem(false);
  system.shape.type = GetParam().type;
  system.shape.radius = 2.0f;
  system.shape.angle = 30.0f;
  system.shape.boxSize = glm::vec3(2.0f);
  // At unit speed, velocity.z is itself the forward share that minForward limits.
  system.main.startSpeed = 1.0f;
  system.Emit(200);
  for (const Particle& p : system.particles()) {
    EXPECT_LE(glm::length(p.position), GetParam().maxDistance + 1e-5f);
    EXPECT_GE(p.velocity.z, GetParam().minForward - 1e-5f);
    EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{ParticleShapeType::Sphere, 2.0f, -1.0f},
                                           ShapeCase{ParticleShapeType::Cone, 2.0f, 0.866f},
                                           ShapeCase{ParticleShapeType::Box, 1.7321f, 1.0f},
                                           ShapeCase{ParticleShapeType::None, 0.0f, 1.0f}));

TEST_F(ParticleTest, ASeededRunEmitsTheSameParticlesAgain) {
  for (ParticleShapeType type :
       {ParticleShapeType::Sphere, ParticleShapeType::Cone, ParticleShapeType::Box}) {
    std::vector<Particle> runs[2];
    for (std::vector<Particle>& run : runs) {
      // Reseeding before each run restarts the random sequence, so both runs must draw the same
      // values in the same order. Any use of another random source, or a draw that depends on
      // earlier systems, would break the match.
      Random::SetSeed(11);
      ParticleSystem& system = MakeSystem(false);
      system.shape.type = type;
      system.main.startSpeed = MinMaxFloat(1.0f, 3.0f);
      system.main.startSize = MinMaxFloat(0.5f, 2.0f);
      system.main.startLifetime = MinMaxFloat(1.0f, 4.0f);
      system.main.startRotation = MinMaxFloat(0.0f, 360.0f);
      system.main.startColor = MinMaxColor(glm::vec4(0.0f), glm::vec4(1.0f));
      system.Emit(20);
      // Copied out so that the two runs can be compared after the loop that made their systems.
      run.assign(system.particles().begin(), system.particles().end());
    }
    ASSERT_EQ(runs[0].size(), 20u);
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
      const Particle& a = runs[0][i];
      const Particle& b = runs[1][i];
      EXPECT_TRUE(a.position == b.position && a.velocity == b.velocity &&
                  a.startColor == b.startColor && a.startSize == b.startSize &&
                  a.rotation == b.rotation && a.lifetime == b.lifetime)
          << "shape " << static_cast<int>(type) << ", particle " << i;
    }
    EXPECT_NE(runs[0][0].position, runs[0][1].position) << "particles differ within a run";
  }
}

TEST_F(ParticleTest, QuadsTakeSizeAndColourOverLifetime) {
  ParticleSystem& system = MakeSystem(false);
  system.main.startLifetime = 2.0f;
  system.main.startSize = 0.5f;
  system.main.startColor = glm::vec4(1, 1, 1, 1);
  system.sizeOverLifetime = Curve::Linear(0, 1, 1, 3);
  system.colorOverLifetime = ColorGradient(glm::vec4(1), glm::vec4(1, 0, 0, 0));
  system.transform().SetPosition({0, 4, 0});
  system.Emit(1);
  // 1 s of a 2 s life is the halfway point, where the size curve from 1 to 3 gives 2 and the
  // gradient gives (1, 0.5, 0.5, 0.5). The quad is then 0.5 · 2 = 1 wide.
  system.Simulate(1.0f);
  const auto quad = system.BuildVertices();
  ASSERT_EQ(quad.size(), 4u);
  for (const ParticleVertex& v : quad) {
    EXPECT_EQ(v.center, glm::vec3(0, 4, 0));
    EXPECT_NEAR(std::abs(v.corner.x), 0.5f, 1e-5f);  // half of 0.5 · 2
    EXPECT_NEAR(v.color.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v.color.w, 0.5f, 1e-5f);
  }
}

TEST_F(ParticleTest, OnlyEnabledSystemsAreKnownToTheFxWorld) {
  ParticleSystem& system = MakeSystem();
  // Compares addresses, so other systems in the list cannot be mistaken for this one.
  const auto listed = [&] {
    for (ParticleSystem* s : FxWorld::systems()) {
      if (s == &system) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(listed());
  system.emission.rateOverTime = 50;
  // 0.1 s at 50 per second leaves about five live particles, so the zero count below comes from
  // deactivation.
  driver.Step(5);
  system.gameObject().SetActive(false);
  EXPECT_FALSE(listed());
  EXPECT_EQ(system.particleCount(), 0) << "deactivation clears";
}

}  // namespace
}  // namespace engine
