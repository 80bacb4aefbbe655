#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

namespace engine {
class Button;
class ParticleSystem;
class Slider;
class Text;
}  // namespace engine

class MisteryBox;

// The shelf, where a round begins: one set at a time slides in, the player swipes to the next or
// previous set (wrapping at both ends), taps a pencil and presses Play. The stage is disabled (no
// input) during every set movement and panel animation. The calls the controller makes are
// virtual so that its tests can stand in for the stage.
class SetStage : public engine::Cloneable<SetStage, BasicBehaviour> {
 public:
  SetStage();

  glm::vec3 setPosition{0.0f, 40.0f, -35.0f};  // where the shown set rests
  glm::vec3 setMove{0.0f, 120.0f, 40.0f};      // where a set enters from and leaves to on a reset
  float setDistance = 40.0f;                   // between neighbouring sets along world x
  float moveTime = 1.0f;                       // seconds of every set movement
  float returnTime = 0.2f;                     // smooth time of the set's return after a drag
  float swipeDistance = 3.0f;  // a release further than this from the press changes sets
  float tapDistance = 1.0f;    // a release no further than this from the press is a tap
  // A tap further than these from the set's centre misses its pencils; a miss nearer than
  // deselectDistance (vertically) deselects.
  float pencilsHeight = 10.0f;
  float pencilsWidth = 14.0f;
  float deselectDistance = 21.0f;
  float showcaseTime = 0.5f;  // the showcase pencil's entrance
  float takeTime = 0.4f;      // and its exit

  engine::Ref<engine::Text> setText;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> complete;  // shown while the set is locked
  engine::Ref<engine::Slider> qualityBar;
  engine::Ref<engine::Slider> setsPorgress;
  engine::Ref<engine::Button> play;
  engine::Ref<engine::GameObject> unlockCollection;
  engine::Ref<Pencil> unlockedPencil;
  engine::Ref<engine::ParticleSystem> unlockPencilGlow;
  engine::Ref<engine::GameObject> unlockMistery;
  engine::Ref<MisteryBox> mistery;
  glm::vec3 point{0.0f};
  glm::vec3 downPoint{0.0f};
  glm::vec3 velocity{0.0f};

  virtual void Initialize();
  virtual void Intro();
  // Offers the mystery box, or opens the next set when the player just completed this one, or
  // hands the shelf to the player.
  void Ready();
  // Slides a copy of the set at Data::set() in from the side opposite `direction`.
  void Show(int direction, bool isNewUnlocked);
  // Slides the shown set away by direction × setDistance and destroys it.
  void Hide(int direction);
  void Next();
  void Back();
  void Play();
  void Take();
  void UnlockMistery();
  void LoseMistery();
  void Outro();
  virtual void ResetProgress();
  void UpdateTitle();
  bool PreviousSetUnlocked() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  // A copy of the template at Data::set() at setMove, made the shown set, loading its pencils.
  ::Set& MakeSet(int ignore);
  void Arrive(bool isNewUnlocked);
  // The touch came up; false when nothing more happens this frame.
  bool Release(::Set& shown);
  // Empties the title and hides the quality bar and the locked notice.
  void EmptyTitle();
  // Empties the title, hides the quality bar and makes Play not interactable.
  void ClearTitle();
  void ShowLocked();
  void WhenMisteryDone(engine::Tween tween);
  int SetCount() const;
};
