#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Curve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/fx/ParticleValues.h"

namespace engine {

struct ParticleVertex;

enum class SimulationSpace { Local, World };
enum class ParticleShapeType { None, Sphere, Cone, Box };

struct Particle {
  glm::vec3 position{0.0f};  // in the system's simulation space
  glm::vec3 velocity{0.0f};  // same space, units per second
  glm::vec4 startColor{1.0f};
  float startSize = 1.0f;
  float rotation = 0.0f;  // degrees, about the view axis
  float lifetime = 1.0f;  // seconds
  float age = 0.0f;       // seconds
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 0;
};

struct ParticleMain {
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  MinMaxFloat startLifetime{5.0f};
  MinMaxFloat startSpeed{5.0f};
  MinMaxFloat startSize{1.0f};
  MinMaxFloat startRotation{0.0f};  // degrees
  MinMaxColor startColor;
  // Multiplies a gravity of 9.81 units/s² pointing down the world's y axis.
  float gravityModifier = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::Local;
};

struct ParticleEmission {
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
};

// Where new particles start and which way they head, in the system's local axes. Cones and boxes
// emit along +z; a cone leans up to angle degrees from it at the edge of its base of radius;
// spheres emit outwards from anywhere inside their radius.
struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Cone;
  float radius = 1.0f;
  float angle = 25.0f;  // degrees
  glm::vec3 boxSize{1.0f};
};

// Values that replace the start values and the shape for the particles of one Emit call.
// position is in the simulation space.
struct ParticleEmitParams {
  std::optional<glm::vec3> position;
  std::optional<glm::vec3> velocity;
  std::optional<glm::vec4> startColor;
  std::optional<float> startSize;
  std::optional<float> startLifetime;
};

// Particles simulated on the CPU in a pool of maxParticles slots that is allocated when the
// limit is set, so emitting and simulating never allocate; emission beyond the limit is
// dropped. The system advances in the late-update phase by the frame's scaled delta time, with a
// window or without; a ParticleSystemRenderer on the same object draws it.
//
// A playing system emits by rate and bursts through each cycle of main.duration, starting over
// when looping; a one-shot stops emitting at the end of its cycle and stops playing once its
// last particle died. Particles already alive always finish their lives.
class ParticleSystem : public Cloneable<ParticleSystem, Behaviour> {
 public:
  ParticleSystem();
  // The copy has the settings, a pool of its own and no live particles.
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;

  ParticleMain main;
  ParticleEmission emission;
  ParticleShape shape;
  // Multiplies the start size over a particle's life (time 0..1).
  std::optional<Curve> sizeOverLifetime;
  // Multiplies the start colour over a particle's life.
  std::optional<ColorGradient> colorOverLifetime;

  int maxParticles() const noexcept { return static_cast<int>(pool_.size()); }
  // Allocates the pool; live particles beyond the new limit are dropped.
  void SetMaxParticles(int count);

  // Starts a cycle from its beginning unless already playing.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle.
  void Clear();
  void Emit(int count);
  void Emit(const ParticleEmitParams& params, int count = 1);
  // Advances emission and every particle by seconds.
  void Simulate(float seconds);

  bool isPlaying() const noexcept { return playing_; }
  bool isEmitting() const noexcept { return playing_ && emitting_; }
  int particleCount() const noexcept { return count_; }
  std::span<const Particle> particles() const { return {pool_.data(), std::size_t(count_)}; }
  glm::vec3 WorldPosition(const Particle& particle) const;
  // Seconds into the current cycle.
  double time() const noexcept { return cycleTime_; }

  // Camera-facing quads of the live particles, four vertices each, in world space; the span
  // lives in the system's own buffer until the next call.
  std::span<const ParticleVertex> BuildVertices();

  // As for a mesh renderer: a model view that drew it this frame claims it, and the world's
  // particle pass, which runs after the UI's, leaves it out once.
  void ClaimForView() { claimedByView_ = true; }
  bool TakeViewClaim() { return std::exchange(claimedByView_, false); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void EmitOne(const ParticleEmitParams* params);
  // Emits what the cycle owes up to seconds to into it.
  void EmitUntil(double to);

  std::vector<Particle> pool_;
  std::vector<ParticleVertex> vertices_;
  int count_ = 0;
  bool claimedByView_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  double cycleTime_ = 0.0;
  // Rate-driven particles emitted so far in this cycle, and the next burst due.
  std::int64_t rateEmitted_ = 0;
  std::size_t nextBurst_ = 0;
};

}  // namespace engine
