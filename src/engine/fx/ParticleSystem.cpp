/*
 * Simulates particles on the CPU and builds their quads. Each late update runs Simulate, which
 * ages, moves and removes the live particles and then emits what the cycle owes through EmitUntil
 * and EmitOne. The live particles are the first count_ slots of pool_, in no lasting order,
 * because a dead one is overwritten by the last. BuildVertices reads just those slots. Enabling
 * registers the system with FxWorld; disabling unregisters it and drops its particles.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/FxWorld.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kDefaultMaxParticles = 1000;
constexpr float kGravity = 9.81f;
// Frame times are floats, so a cycle's clock lands a hair before or after the instant a burst,
// a rate-driven particle or the end of a cycle is due; these slacks count such near misses as
// reached.
constexpr double kTimeSlack = 1e-5;
constexpr double kCountSlack = 1e-4;
// Floor for main.duration: with a duration of zero the loop in Simulate would never use up its
// time.
constexpr double kShortestCycle = 1e-3;

}  // namespace

ParticleSystem::ParticleSystem() {
  AddFrameCalls(FrameCalls::LateUpdate);
  SetMaxParticles(kDefaultMaxParticles);
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetime(other.colorOverLifetime) {
  SetMaxParticles(other.maxParticles());
}

ParticleSystem::~ParticleSystem() = default;

// A negative count is taken as zero. Both buffers are resized together because BuildVertices
// writes four vertices per live particle without checking, and spans handed out earlier may dangle
// afterwards.
void ParticleSystem::SetMaxParticles(int count) {
  const auto size = static_cast<std::size_t>(std::max(count, 0));
  pool_.resize(size);
  vertices_.resize(size * 4);
  count_ = std::min(count_, static_cast<int>(size));
}

void ParticleSystem::Play() {
  // Tests for emitting rather than playing_, so a one-shot that has ended its cycle can be
  // restarted while its last particles are still alive.
  if (isEmitting()) {
    return;
  }
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0;
  rateEmitted_ = 0;
  nextBurst_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() {
  count_ = 0;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) {
    EmitOne(nullptr);
  }
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
  for (int i = 0; i < count; ++i) {
    EmitOne(&params);
  }
}

void ParticleSystem::Simulate(float seconds) {
  glm::vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
  // Local particles store positions in the system's own axes, so the world's downward pull has to
  // be turned into those axes.
  if (main.simulationSpace == SimulationSpace::Local && attached()) {
    gravity = transform().InverseTransformDirection(gravity);
  }
  for (int i = 0; i < count_;) {
    Particle& p = pool_[static_cast<std::size_t>(i)];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap and i stays put, so the moved one is still advanced
      // in this step. With three alive and slot 0 dying, slot 2 is copied to slot 0 and slot 0 is
      // visited again.
      p = pool_[static_cast<std::size_t>(--count_)];
      continue;
    }
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    ++i;
  }

  // Emission follows the movement above, so new particles are first drawn at their starting point
  // with age 0.
  if (isEmitting()) {
    const double duration = std::max(static_cast<double>(main.duration), kShortestCycle);
    double to = cycleTime_ + seconds;
    // One pass per cycle touched, so a long step loses no emission. With a looping duration of 1,
    // a clock at 0.9 and a step of 0.3, to is 1.2: the first pass emits up to 1, the second up to
    // 0.2, where the clock stays.
    for (;;) {
      if (to < duration - kTimeSlack) {
        EmitUntil(to);
        cycleTime_ = to;
        break;
      }
      EmitUntil(duration);
      if (!main.looping) {
        emitting_ = false;
        cycleTime_ = duration;
        break;
      }
      rateEmitted_ = 0;
      nextBurst_ = 0;
      to = std::max(to - duration, 0.0);
      // The step ended on the cycle's end, so bursts at time 0 wait for the next call.
      if (to <= 0.0) {
        cycleTime_ = 0.0;
        break;
      }
    }
  }
  // Stop clears both flags, so only a one-shot past its cycle matches here.
  if (playing_ && !emitting_ && count_ == 0) {
    playing_ = false;
  }
}

void ParticleSystem::EmitUntil(double to) {
  // Counting from the start of the cycle keeps the rate exact however the frames fall.
  const auto due = static_cast<std::int64_t>(
      std::floor(static_cast<double>(emission.rateOverTime) * to + kCountSlack));
  // The counter moves on even when EmitOne drops a particle because the pool is full, so dropped
  // ones are not made up later. At 10 per second and to = 0.25, two are due; with one already out,
  // one more follows.
  for (; rateEmitted_ < due; ++rateEmitted_) {
    EmitOne(nullptr);
  }
  const auto& bursts = emission.bursts;
  // Bursts are taken strictly in list order, so they need ascending times: an early one listed
  // behind a late one waits for it.
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < to + kTimeSlack) {
    Emit(bursts[nextBurst_].count);
    ++nextBurst_;
  }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return main.simulationSpace == SimulationSpace::World
             ? particle.position
             : transform().TransformPoint(particle.position);
}

void ParticleSystem::EmitOne(const ParticleEmitParams* params) {
  if (count_ >= maxParticles()) {
    return;
  }
  glm::vec3 position(0.0f);
  glm::vec3 direction(0.0f, 0.0f, 1.0f);
  switch (shape.type) {
    case ParticleShapeType::None:
      break;
    case ParticleShapeType::Sphere: {
      direction = Random::OnUnitSphere();
      // Volume grows with the cube of the radius, so the cube root spreads the points evenly: a
      // draw of 0.125 lands at half the radius.
      position = direction * (shape.radius * std::cbrt(Random::Value()));
      break;
    }
    case ParticleShapeType::Cone: {
      // The square root spreads points evenly over the disc. A draw of 0.25 gives r = 0.5, which
      // also halves the lean: 12.5 degrees for an angle of 25.
      const float r = std::sqrt(Random::Value());
      const float phi = glm::two_pi<float>() * Random::Value();
      const glm::vec2 radial(std::cos(phi), std::sin(phi));
      position = glm::vec3(radial * (r * shape.radius), 0.0f);
      const float lean = glm::radians(shape.angle) * r;
      direction = glm::vec3(radial * std::sin(lean), std::cos(lean));
      break;
    }
    case ParticleShapeType::Box: {
      // One statement per draw: the order of a call's arguments is left to the compiler.
      const float x = Random::Value();
      const float y = Random::Value();
      const float z = Random::Value();
      position = (glm::vec3(x, y, z) - 0.5f) * shape.boxSize;
      break;
    }
  }
  glm::vec3 velocity = direction * main.startSpeed.Evaluate(Random::Value());
  // World particles take the transform once, at birth, and so stay behind when the system moves
  // on.
  if (main.simulationSpace == SimulationSpace::World) {
    position = transform().TransformPoint(position);
    velocity = transform().TransformDirection(velocity);
  }

  // Slots are reused, so each field of the particle must be set here or it would keep a dead one's
  // value.
  Particle& p = pool_[static_cast<std::size_t>(count_++)];
  // Values from params are stored as given, without the transform applied above.
  p.position = params && params->position ? *params->position : position;
  p.velocity = params && params->velocity ? *params->velocity : velocity;
  p.startColor = params && params->startColor ? *params->startColor
                                              : main.startColor.Evaluate(Random::Value());
  p.startSize =
      params && params->startSize ? *params->startSize : main.startSize.Evaluate(Random::Value());
  p.lifetime = params && params->startLifetime ? *params->startLifetime
                                               : main.startLifetime.Evaluate(Random::Value());
  p.rotation = main.startRotation.Evaluate(Random::Value());
  p.age = 0.0f;
}

std::span<const ParticleVertex> ParticleSystem::BuildVertices() {
  static constexpr glm::vec2 kCorners[4] = {
      {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  const float scale = transform().lossyScale().x;
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[static_cast<std::size_t>(i)];
    // A particle without a lifetime counts as at its end, which avoids dividing by zero.
    const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    const float size =
        p.startSize * scale * (sizeOverLifetime ? sizeOverLifetime->Evaluate(t) : 1.0f);
    const glm::vec4 color =
        p.startColor * (colorOverLifetime ? colorOverLifetime->Evaluate(t) : glm::vec4(1.0f));
    const glm::vec3 center = WorldPosition(p);
    const float c = std::cos(glm::radians(p.rotation));
    const float s = std::sin(glm::radians(p.rotation));
    for (int k = 0; k < 4; ++k) {
      const glm::vec2 corner = kCorners[k] * size;
      ParticleVertex& v = vertices_[static_cast<std::size_t>(i * 4 + k)];
      v.center = center;
      // Turns the corner about the centre: at 90 degrees (0.5, -0.5) becomes (0.5, 0.5).
      v.corner = glm::vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
      v.uv = kCorners[k] + 0.5f;
      v.color = color;
    }
  }
  return {vertices_.data(), static_cast<std::size_t>(count_) * 4};
}

void ParticleSystem::OnEnable() {
  FxWorld::Add(this);
  // Applies at every enabling, not just the first, and OnDisable has emptied the system by then.
  if (main.playOnAwake) {
    Play();
  }
}

void ParticleSystem::OnDisable() {
  FxWorld::Remove(this);
  Stop();
  Clear();
}

void ParticleSystem::LateUpdate() {
  Simulate(Time::deltaTime());
}

}  // namespace engine
