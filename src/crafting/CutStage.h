#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Sequence.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

class Cutter;
namespace engine {
class Image;
class RectTransform;
class Toggle;
}  // namespace engine

// The lathe: the current pencil is carved one phase per template cutter, in the pencil's order.
// Each phase a copy of the phase's cutter slides in under the held pencil and the player drags it
// up against it; every part is carved every frame, and the phase is done once the highlighted
// remaining area falls below nextArea and the player lets go. Pushing too high breaks the pencil.
// After the last phase, or a second after a break, the Finish stage takes over.
//
// The per-frame work (drag, snap, break, carving) runs only while the component is enabled; it
// is disabled while a cutter slides in or out, so touches are ignored then.
class CutStage : public engine::Cloneable<CutStage, BasicBehaviour> {
 public:
  // The cutter glides onto its target at this speed (units per second) once within the snap
  // distance, whatever the player's finger does.
  static constexpr float kSnapSpeed = 0.25f;

  CutStage();

  float rotate = 360.0f;    // degrees per second of the turning mode
  float switchTime = 1.0f;  // seconds of the pencil's and the cutter's moves between phases
  glm::vec3 cutterPosition{0.0f, 15.0f, 0.0f};
  glm::vec3 pencilPosition{-7.0f, 30.0f, 0.0f};
  float nextArea = 0.2f;
  std::vector<engine::Ref<engine::Toggle>> phases;  // one mark per phase
  engine::Ref<engine::Image> wave;
  engine::Ref<engine::RectTransform> finger;  // its first child carries a trail
  glm::vec3 point{0.0f};                      // last frame's touch point, world space
  int index = 0;
  engine::Ref<Cutter> cutter;
  engine::Sequence seq;  // the pencil's endless turning or its face changes
  bool isControling = false;
  glm::vec3 targetPosition{0.0f};
  glm::vec3 fingerPosition{0.0f};
  engine::Sequence tutorialShowing;

  // The template cutter of the current phase, or null when there is none.
  Cutter* current() const;
  glm::vec3 pencilTarget() const;
  // Squared distance to the target below which the cutter snaps, by set index.
  static float SnapThreshold(int set);

  // The controller's calls are virtual so that its tests can stand in for the stage.
  virtual void Initialize();
  virtual void Intro();
  void Skip();
  void Set();
  virtual void ResetProgress();
  void Outro();

 protected:
  void Update() override;

 private:
  void ShowCutter();
  void CutterArrived();
  void BreakPencil(Pencil& pencil, Cutter& played);
  void CheckArea(bool animateSides);
  void AnimateSides();
  void FinishPhase();
  void NextCutter();
  void HideCutter();
  void ShowTutorial();
  void HideTutorial();
  void HideStage();
  // The carving sound of the played cutter's mode; force stops it at once.
  void StopCarveSound(bool force) const;
  static void StopCut(const Pencil& pencil);
};
