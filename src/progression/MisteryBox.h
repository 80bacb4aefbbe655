#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

namespace engine {
class Button;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class AdButton;

// The mystery box the shelf offers once enough stars are collected: a chest of loose rigid parts
// that bobs and spins while it is offered. Opening it blows the parts apart and flies the prize
// badge into the HUD; declining slides it away. The shelf enables it (through its panel) and
// runs Open or Lose; the box puts itself back together whenever it is disabled, so every offer
// starts from the assembled chest.
//
// The parts stay kinematic while the chest is closed, so they ride along with its tweens; only
// Open hands them to the physics world. The calls the shelf makes are virtual so that its tests
// can stand in for the box.
class MisteryBox : public engine::Cloneable<MisteryBox, BasicBehaviour> {
 public:
  static constexpr float kAppearTime = 0.5f;  // the scale-in, out-back
  static constexpr float kIdleDelay = 0.5f;   // before bobbing and spinning start
  static constexpr float kBobHeight = 1.0f;   // up and back, each way in kBobTime
  static constexpr float kBobTime = 1.0f;
  static constexpr float kSpinTime = 4.0f;    // one turn about the up axis, linear
  static constexpr float kPulseScale = 1.1f;  // the offer's pulse, each way in kPulseTime
  static constexpr float kPulseTime = 1.0f;
  static constexpr float kLoseDelay = 1.0f;  // declining is offered this much later
  static constexpr float kLoseAppear = 0.5f;
  static constexpr float kExplosionForce = 250.0f;
  static constexpr float kExplosionRadius = 10.0f;
  static constexpr float kTorque = 5.0f;      // impulse about a random axis per part
  static constexpr float kPrizeScale = 4.0f;  // the prize grows to this out of the box
  static constexpr float kPrizeGrow = 0.5f;
  static constexpr float kPrizeShow = 1.0f;    // then waits
  static constexpr float kPrizeFlight = 0.5f;  // and flies to the HUD icon, shrinking to 1
  static constexpr float kLoseTime = 1.0f;
  static constexpr glm::vec3 kLoseMove{0.0f, -15.0f, -5.0f};

  // Draws the prize (Badges::GetRandomMistery); true when there is one. The prize is fixed here,
  // before the player decides.
  virtual bool CanShow();
  // Bursts the box and awards the prize; the tween ends after the award.
  virtual engine::Tween Open();
  // Slides the box away; the tween ends when it is gone.
  virtual engine::Tween Lose();
  // Records the rigid bodies among the children and their rest poses.
  void Fill();
  // From the entrance until Open or Lose: the box waits for the player's choice.
  bool offered() const { return offered_; }

  engine::Ref<engine::ParticleSystem> glow;
  int badgeIndex = -1;  // code of the prize; -1 when none is left
  std::vector<engine::Ref<engine::Rigidbody>> bodies;
  std::vector<glm::vec3> positions;  // rest local position of each body, same order
  std::vector<glm::vec3> angles;     // rest local Euler angles of each body
  engine::Ref<AdButton> unlockButton;
  engine::Ref<engine::Button> loseButton;

 protected:
  // The entrance and idle animation, when the shelf shows the box.
  void OnEnable() override;
  // Puts the parts back together, when the shelf hides the box.
  void OnDisable() override;

 private:
  // Stops the offer's pulse and hides both offers.
  void HideOffers();

  // The enabled flag is also the lock of the offer's video, which must neither reset the chest
  // nor run its entrance again: only the object's activation does.
  bool shown_ = false;
  bool offered_ = false;
};
