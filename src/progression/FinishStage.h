#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Sequence.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

namespace engine {
class Button;
class HorizontalLayoutGroup;
class Image;
class Slider;
class Text;
}  // namespace engine

class AdButton;
class Pencil;

// The last stage of a round: the carved pencil is scored against its target, a timeline counts a
// bonus per cutter, fills the quality bar and lights a star per threshold passed, then the player
// turns the pencil, takes an offer, or leaves by Retry or Finish. Leaving with a pass pays the
// earnings, saves the pencil and flies the stars into the mystery meter. The calls the controller
// makes are virtual so that its tests can stand in for the stage.
//
// The component's enabled flag is its input lock: it is off while any of its animations runs.
class FinishStage : public engine::Cloneable<FinishStage, BasicBehaviour> {
 public:
  FinishStage();

  // Game.badges.thresholds: the pass mark, the silver mark and the gold (perfect-title) mark.
  const std::vector<int>& thresholds() const;

  virtual void Initialize();
  virtual void Intro();
  virtual void ResetProgress();

  // Append the quality-bar fill, and the confetti, titles and badge pop, to `seq`.
  void ShowQuality(engine::Sequence& seq);
  void ShowSuccess(engine::Sequence& seq);

  // 400 + 200 × the current pencil's cutters.
  int GetFactorValue() const;
  // The rewards of the `factor` and `repair` offers.
  void GetFactor();
  void Repair();

  // The result screen's buttons.
  void Retry();
  void Finish();

  // Saves the pencil and pays base earning, bonus and stars; the caller appends its next step.
  engine::Sequence Earning();
  void Outro();
  // Sends a failed pencil away and returns to the shelf.
  void Set();

  // Fields in the order of the scene's description.
  engine::Ref<engine::Text> perfectTitle;
  engine::Ref<engine::Text> title;
  glm::vec3 pencilPosition{0.0f, 22.0f, 0.0f};  // its z is the depth of the drag plane
  engine::Ref<engine::Slider> qualityBar;       // score / 100
  engine::Ref<engine::HorizontalLayoutGroup> layout;
  std::vector<engine::Ref<engine::Image>> phases;  // one icon per cutter
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> bonusText;
  engine::Ref<AdButton> repair;
  engine::Ref<AdButton> factor;
  engine::Ref<engine::Text> factorText;
  engine::Ref<engine::Button> finish;
  std::vector<engine::Ref<engine::Image>> stars;
  // colors[0] is an unlit star; colors[k] every lit star once k thresholds are passed.
  std::vector<glm::vec4> colors;
  glm::vec3 point{0.0f};          // last pointer point on the drag plane
  float turnVelocity = 0.0f;      // degrees per second about the vertical axis
  float turnAcceleration = 0.0f;  // rate of the spring that brings turnVelocity to rest
  int thresholdIndex = 0;         // thresholds passed in the current fill = stars earned

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The score reaches the pass mark, thresholds[0].
  bool Passed() const;
  // Pops the repair offer in and pulses it until the stage is disabled.
  void ShowRepair();
  // One update of the bar's fill at a = round(value × 100): lights the next star when a reaches
  // its threshold (one per update) and runs the money counter with the bar.
  void QualityStep(int a);
  // The common start of Retry and Finish; false while an animation holds the input lock.
  bool Leave();

  int currentPhase = 0;  // phase icons counted into the bonus so far in the intro
};
