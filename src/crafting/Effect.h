#pragma once

#include <array>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "crafting/CraftableType.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "game/BasicBehaviour.h"

namespace engine {
class AudioClip;
class AudioSource;
class Material;
}  // namespace engine

// The game's one place for particles, sounds and haptic pulses. Honours the player's sound and
// vibration settings, drops pulses closer together than vibroTime, keeps the looping carving
// sounds going only while carving goes on, and colours the core's dust by the band of the core's
// material being cut. Times are seconds of the game clock.
class Effect : public engine::Cloneable<Effect, BasicBehaviour> {
 public:
  static constexpr float vibroTime = 0.05f;

  engine::Ref<engine::ParticleSystem> colorDust;
  engine::Ref<engine::ParticleSystem> woodDust;
  engine::Ref<engine::ParticleSystem> rodDust;
  engine::Ref<engine::ParticleSystem> glow;
  engine::Ref<engine::ParticleSystem> confettiCopper;
  engine::Ref<engine::ParticleSystem> confettiSilver;
  engine::Ref<engine::ParticleSystem> confettiGold;
  engine::Ref<engine::ParticleSystem> puff;
  engine::Ref<engine::AudioSource> turnCarveSound;  // loops
  engine::Ref<engine::AudioSource> sideCarveSound;  // loops
  engine::Ref<engine::AudioSource> clickSound;
  engine::Ref<engine::AudioSource> confettiSound;
  engine::Ref<engine::AudioSource> moneySound;
  engine::Ref<engine::AudioSource> breakSound;
  engine::Ref<engine::AudioSource> starSound;
  engine::Ref<engine::AudioSource> boxSound;

  // The carving loops' clips by the material being cut, indexed by CraftableType; an empty entry
  // keeps the clip the source has.
  std::array<std::shared_ptr<engine::AudioClip>, 3> turnClips;
  std::array<std::shared_ptr<engine::AudioClip>, 3> sideClips;

  float lastVibro = 0.0f;
  float stopTurnCarve = 0.0f;  // the carving sounds may pause after these
  float stopSideCarve = 0.0f;
  bool rodCustom = false;  // the core's material is banded
  // Band limits along the part and the colours above the first, second and third limit and
  // below all three.
  std::array<float, 3> rodHeights{};
  std::array<glm::vec4, 4> rodColors{};
  engine::ParticleEmitParams emit;  // its start colour is the core dust's

  void Click();
  void Money();
  void Break();
  // Sounds only: the moments that play them already pulse through Money or a confetti.
  void Star();
  void Box();
  void Puff(glm::vec3 position);
  void GlowShow();
  void GlowHide();
  void ConfettiCopper();
  void ConfettiSilver();
  void ConfettiGold();
  void LightVibro();
  void MediumVibro();

  void ColorDustMaterial(const std::shared_ptr<engine::Material>& material);
  void WoodDustMaterial(const std::shared_ptr<engine::Material>& material);
  void RodDustMaterial(const std::shared_ptr<engine::Material>& material);

  void Dust(CraftableType type, glm::vec3 position, float shift);
  void ColorDust(glm::vec3 position);
  void WoodDust(glm::vec3 position);
  // shift: the carved ring's position along the part, which picks the band colour.
  void RodDust(glm::vec3 position, float shift);

  // width: the summed carved width of this frame; a wider cut lowers the pitch. material: what
  // most of that width went through, which picks the clip.
  void TurnCarve(float width, CraftableType material);
  void SideCarve(float width, CraftableType material);
  void TurnCarveStop(bool force);
  void SideCarveStop(bool force);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Whether pulses may play at all on this device and with the player's setting.
  static bool CanVibrate();
  void Vibrate(bool medium);
};
