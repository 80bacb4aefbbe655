#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/BasicBehaviour.h"

namespace engine {
class Button;
class Text;
class Transform;
class Tween;
class WorldText;
}  // namespace engine

class AdButton;
class Pencil;

// The stage where the player picks a colour variant: the blanks stand on a ring (one per
// variant, index = shape = 5 × set index + colour index) that the player turns by dragging, and
// the variant in front of the ring is the one under the pointer. Locked variants are bought with
// money; a set's first colour is never sold, the shelf unlocks it. The calls the controller makes
// are virtual so that its tests can stand in for the stage.
//
// The component's enabled flag is its input lock: it is off while the intro, a purchase, the
// money reward or a closing animation runs.
class PencilStage : public engine::Cloneable<PencilStage, BasicBehaviour> {
 public:
  static constexpr int colorsPerSet = 5;
  static constexpr int moneyReward = 2000;  // paid by the money offer

  PencilStage();

  // 200 for set 0's colours, 400 for set 1's and so on, never more than 1000.
  static int Cost(int shape);
  // Variant 0 always; a set's first colour once any pencil of its set or every pencil of the set
  // before is unlocked on the shelf; any other once bought.
  bool Unlocked(int shape) const;
  static void Unlocked(int shape, bool value);

  virtual void Initialize();
  // `retry`: the same pencil again from the Finish stage, which does not roll the ring forward.
  virtual void Intro(bool retry);
  void Outro();
  virtual void ResetProgress();

  // Moves the pointer to the variant (clamped to the ring); unless forced, only when it changes.
  void ChangeShape(int shape, bool force);
  // Shows the blanks within four places of the pointer and hides the next two on either side.
  void ShowPencils();
  void UpdateButtons();

  // The buttons: confirm, back to the shelf, buy, and the money offer's reward.
  void Select();
  void Set();
  void Unlock();
  void CompleteUnlock();
  void GetMoney();

  // Where the chosen pencil stands; the ring's centre lies `radius` ahead of it, and its z is the
  // depth of the drag plane.
  glm::vec3 pencilPosition{0.0f};
  engine::Ref<engine::Transform> pencilsParent;  // the ring; every blank is its child
  float radius = 10.0f;                          // world units
  engine::Ref<engine::WorldText> costPrefab;     // price label template
  engine::Ref<engine::Button> unlockButton;
  engine::Ref<AdButton> moneyButton;
  engine::Ref<engine::Text> moneyText;  // the money offer's label; paid money flies from it

  // Built with the content, index = shape.
  std::vector<engine::Ref<Pencil>> pencils;
  std::vector<engine::Ref<engine::WorldText>> costs;
  float turn = 0.0f;  // degrees between neighbouring blanks

  float turnVelocity = 0.0f;      // degrees per second
  float turnAcceleration = 0.0f;  // rate of the spring that slows a fling
  glm::vec3 point{0.0f};          // last pointer point on the drag plane

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  glm::vec3 RingCentre() const;
  Pencil* Blank(int shape) const;
  // Turns the ring to `shape` the shortest way round, moving the pointer along as it passes each
  // variant.
  engine::Tween RollTo(float shape, float duration);
  // The end of the money offer's reward, once the balance has reached `paid`.
  engine::Routine MoneyPaid(int paid);
  // Sends the ring to `to` in a second and deactivates it when it arrives.
  void LiftRing(glm::vec3 to);
};
