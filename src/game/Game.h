#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"
#include "game/Stage.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Badge;
class Badges;
class Cheats;
class CutStage;
class FinishStage;
class PencilStage;
class PrivacyPolicy;
class QuitGame;
class Rate;
class RealNameCertification;
class RuntimePermissions;
class Set;
class SetStage;
class Settings;
class Spiral;

// The scene's single controller: starts every panel and stage in a fixed order, walks the player
// through the four stages, keeps the balance and the mystery meter on screen and turns the touch
// into a point in the world for the stages.
class Game : public engine::Cloneable<Game, BasicBehaviour> {
 public:
  // The smoothing time of GetPoint: one frame at 60 frames per second.
  static constexpr float smoothTime = 1.0f / 60.0f;

  Game();

  // Each set counts as ten levels: 10 × Data::set() + Data::pencil().
  static int level();
  // While the player is in the first set.
  static bool isTutorial();
  // The same rules for any pencil of any set, for whoever judges a pencil before it is played.
  static int LevelOf(int set, int pencil) { return set * 10 + pencil; }
  static bool IsTutorialLevel(int level) { return level < 10; }

  const std::vector<engine::Ref<::Set>>& sets() const { return sets1; }

  // Moves on from the current stage (each stage's outro calls it).
  void Next();
  // Back to the shelf from the Pencil, Cut or Finish stage.
  void Set();
  // The same pencil again from the Finish stage, through an interstitial when the rule allows.
  void Retry();
  // Clears the current stage and the current pencil; Restart follows 1.5 s later.
  void ResetProgress();
  // Wipes the progress record and runs the whole start-up again.
  void Restart();

  // The panel switches open a panel only while a stage is live (its enabled flag doubles as the
  // input lock), so a tap during a stage's own animation opens nothing.
  void SettingsShow();
  void SettingsHide();
  void BadgesShow();
  void BadgesHide();
  // True while at least one of the four stage components is enabled.
  bool GetActive() const;
  void SetActive(bool active);

  // A floating text flies from `position` (world) to the balance; the balance grows on arrival.
  void AddMoney(glm::vec3 position, int value);
  // The balance drops at once; a floating text flies from the balance to `position` (local to the
  // balance's parent) and onComplete runs when it arrives. The caller checks the balance.
  void RemoveMoney(glm::vec3 position, int value, std::function<void()> onComplete);

  // Punches the mystery icon and fills it to Data::mistery() / misteryMax.
  void UpdateMistery();
  // Unlocks the collection badge that follows every wholly unlocked set but the last.
  void CheckBadgesUnlock();

  // The touch (first finger, else the mouse) clamped to the screen, on the world plane at depth z,
  // smoothed critically damped unless `reset` starts afresh there.
  glm::vec3 GetPoint(float z, bool reset);

  // Fields in the order of the scene's description.
  Stage stage = Stage::Set;
  engine::Ref<SetStage> setStage;
  engine::Ref<PencilStage> pencilStage;
  engine::Ref<CutStage> cutStage;
  engine::Ref<FinishStage> finishStage;
  engine::Ref<Spiral> spiralPrefab;  // template of a shaving strip
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> addMoneyText;  // template of the floating money text
  engine::Ref<engine::Text> fpsText;       // filled only while it is active
  engine::Ref<Settings> settings;
  engine::Ref<Cheats> cheats;
  engine::Ref<Rate> rate;
  engine::Ref<Badges> badges;
  engine::Ref<Badge> badgesIcon;  // the badge on the main screen; the badges panel replaces it
  engine::Ref<engine::Image> misteryIcon;
  int misteryMax = 12;  // stars per mystery box
  std::vector<engine::Ref<::Set>> sets1;
  engine::Ref<RealNameCertification> realNameCertification;
  engine::Ref<QuitGame> quitGame;
  engine::Ref<RuntimePermissions> runtimePermissions;
  engine::Ref<PrivacyPolicy> privacyPolicy;
  glm::vec3 point{0.0f};
  glm::vec3 pointTarget{0.0f};
  glm::vec3 pointVelocity{0.0f};

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The start-up that Start runs once and Restart runs again.
  void StartUp();
  void ShowMoney();
  void PunchMoney();
  // A copy of the floating-money template under the balance's parent, shown, with its text.
  engine::Text* MakeMoneyText(const char* format, int value);
};
