/*
 * Drives a round through its four stages, from the shelf through colouring and cutting to the
 * finish and back, and owns the start-up order, the balance display and the pointer position. Next
 * advances the stage and runs the new one's Intro; Retry and Set jump back. Opening a panel
 * disables all the stages and closing it enables them again. Progress lives in Data, so the
 * displays are refreshed from there, and ResetProgress ends by wiping it and running the start-up
 * again.
 */
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include "game/Accessibility.h"

#include "crafting/CutStage.h"
#include "crafting/Effect.h"
#include "crafting/Pencil.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/math/SmoothDamp.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/Cheats.h"
#include "game/Data.h"
#include "game/L10n.h"
#include "game/QuitGame.h"
#include "game/Rate.h"
#include "game/Set.h"
#include "game/SetStage.h"
#include "game/Settings.h"
#include "progression/Ad.h"
#include "progression/Analytics.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/FinishStage.h"
#include "progression/PencilStage.h"
#include "protection/AuthenticatedManager.h"
#include "protection/PrivacyPolicy.h"
#include "protection/RealNameCertification.h"
#include "protection/RuntimePermissions.h"

namespace {

constexpr float kMoneyFlightTime = 0.75f;
constexpr float kRestartDelay = 1.5f;

// The scene links every panel and stage; one it lacks is skipped rather than dereferenced.
template <class T, class F>
void IfAlive(const engine::Ref<T>& link, F&& call) {
  // The link is resolved once, and the call gets a reference that is valid at that moment;
  // callbacks that run later must capture the link and resolve it again.
  if (T* object = link.Get()) {
    call(*object);
  }
}

void Click() {
  IfAlive(BasicBehaviour::effect, [](Effect& effect) { effect.Click(); });
}

int PencilScore() {
  const Pencil* current = BasicBehaviour::pencil.Get();
  return current != nullptr ? current->score : 0;
}

std::string Money(int value) {
  return L10n::T("$") + std::to_string(value);
}

}  // namespace

Game::Game() {
  AddFrameCalls(engine::FrameCalls::Update);
  // Invoke finds the method by this string, so the name here and the one in ResetProgress must
  // match.
  RegisterMethod("Restart", &Game::Restart);
}

// Derived from the stored set and pencil on each call, so it needs no update when either changes.
int Game::level() {
  return LevelOf(Data::set(), Data::pencil());
}

bool Game::isTutorial() {
  return IsTutorialLevel(level());
}

void Game::Awake() {
  engine::Time::SetTargetFrameRate(60);
  engine::Log::SetEnabled(false);
}

void Game::Start() {
  StartUp();
}

// Runs at scene start and again after each progress reset, so every Initialize called here must
// cope with a second run. All panels and stages are initialized before the shelf's Intro.
void Game::StartUp() {
  IfAlive(settings, [](Settings& panel) { panel.Initialize(); });
  IfAlive(cheats, [](Cheats& panel) { panel.Initialize(); });
  IfAlive(rate, [](Rate& panel) { panel.Initialize(); });
  IfAlive(badges, [](Badges& panel) { panel.Initialize(); });
  IfAlive(setStage, [](SetStage& s) { s.Initialize(); });
  IfAlive(pencilStage, [](PencilStage& s) { s.Initialize(); });
  IfAlive(cutStage, [](CutStage& s) { s.Initialize(); });
  IfAlive(finishStage, [](FinishStage& s) { s.Initialize(); });
  IfAlive(realNameCertification, [](RealNameCertification& panel) { panel.Initialize(); });
  IfAlive(quitGame, [](QuitGame& panel) { panel.Initialize(); });
  IfAlive(runtimePermissions, [](RuntimePermissions& panel) { panel.Initialize(); });
  IfAlive(privacyPolicy, [](PrivacyPolicy& panel) { panel.Initialize(); });

  // The shelf opens at the first set that still has something locked: with sets 0 and 1 complete
  // and 2 open, it stores 2. Empty links are passed over, and when every set is complete the
  // stored index stays as it was.
  const auto firstOpen = std::find_if(sets1.begin(), sets1.end(), [](const engine::Ref<::Set>& s) {
    return s && !s.Get()->allUnlocked();
  });
  if (firstOpen != sets1.end()) {
    Data::SetSet(static_cast<int>(firstOpen - sets1.begin()));
  }

  stage = Stage::Set;
  IfAlive(setStage, [](SetStage& s) { s.Intro(); });
  ShowMoney();
  // This text is only the template for the flying amounts; MakeMoneyText activates its copies.
  IfAlive(addMoneyText, [](engine::Text& text) { text.gameObject().SetActive(false); });
  UpdateMistery();
  CheckBadgesUnlock();

  // The consent comes first, then the permission prompt, then the anti-addiction flow, each
  // from the previous one's completion; the shelf is already on screen behind them. The
  // callbacks reach the dialogs through the game, so a dialog destroyed meanwhile ends the chain.
  const engine::Ref<Game> self(this);
  const auto startProtection = [] {
    IfAlive(AuthenticatedManager::Instance, [](AuthenticatedManager& flow) { flow.Initialize(); });
  };
  // An empty link ends the chain at that step, because the next callback is handed over only by
  // the dialog before it.
  const auto askPermission = [self, startProtection] {
    if (Game* game = self.Get()) {
      IfAlive(game->runtimePermissions,
              [&](RuntimePermissions& prompt) { prompt.Show(startProtection); });
    }
  };
  IfAlive(privacyPolicy, [&](PrivacyPolicy& dialog) { dialog.Show(askPermission); });
}

// Each case sets the new stage before calling Intro, so code reached from Intro already sees it.
void Game::Next() {
  switch (stage) {
    case Stage::Set:
      Analytics::Started();
      stage = Stage::Pencil;
      IfAlive(pencilStage, [](PencilStage& s) { s.Intro(false); });
      break;
    case Stage::Pencil:
      stage = Stage::Cut;
      IfAlive(cutStage, [](CutStage& s) { s.Intro(); });
      break;
    case Stage::Cut:
      stage = Stage::Finish;
      IfAlive(finishStage, [](FinishStage& s) { s.Intro(); });
      break;
    case Stage::Finish: {
      // The score is reported before the shelf's Intro or an ad can run, while the round's pencil
      // is still the current one.
      Analytics::Completed(PencilScore());
      stage = Stage::Set;
      // The callback may run after an ad, so it holds links of its own and checks them then.
      const engine::Ref<SetStage> shelf = setStage;
      const engine::Ref<Rate> prompt = rate;
      const auto enterShelf = [shelf, prompt] {
        // The return to the shelf after a round is where the rate prompt may ask, at the level
        // of that round: before the shelf moves on to the next set when this one is complete.
        IfAlive(prompt, [](Rate& r) {
          if (r.canShow()) {
            r.Show();
          }
        });
        IfAlive(shelf, [](SetStage& s) { s.Intro(); });
      };
      Ad* policy = ad();
      if (policy != nullptr && policy->interstitialReady()) {
        policy->Interstitial(enterShelf);
      } else {
        // With no ad policy or no ad ready, the shelf is entered at once, so the round never waits
        // for one.
        enterShelf();
      }
      break;
    }
  }
}

// Returns to the shelf without reporting a completed round, showing an ad or asking for a rating,
// unlike the finish case of Next.
void Game::Set() {
  Analytics::Set();
  stage = Stage::Set;
  IfAlive(setStage, [](SetStage& s) { s.Intro(); });
}

void Game::Retry() {
  const int score = PencilScore();
  const Badges* collection = badges.Get();
  // The lowest badge threshold is the pass mark; without badges or thresholds it is 0.
  const int passMark =
      collection != nullptr && !collection->thresholds.empty() ? collection->thresholds.front() : 0;
  const bool passed = score >= passMark;
  // A passed round is reported as completed and a new one as started before the retry. A failed
  // one reports only the retry, so the round begun earlier carries on.
  if (passed) {
    Analytics::Completed(score);
    Analytics::Started();
  }
  Analytics::Retry(score);

  Pencil* current = pencil.Get();
  const PencilStage* colours = pencilStage.Get();
  // The shape indexes the basic pencils, so it is checked against both ends; outside them the
  // pencil keeps its present state.
  if (current != nullptr && colours != nullptr && current->shape >= 0 &&
      current->shape < static_cast<int>(colours->pencils.size())) {
    if (const Pencil* basic = colours->pencils[current->shape].Get()) {
      current->Prepare(*basic, true);
    }
  }
  stage = Stage::Pencil;

  const engine::Ref<PencilStage> stageLink = pencilStage;
  const auto enterColours = [stageLink] {
    IfAlive(stageLink, [](PencilStage& s) { s.Intro(true); });
  };
  Ad* policy = ad();
  // A retry shows an ad only after a pass, and then only for a full score or in group 1: in group
  // 2 a passing 70 goes straight to the colours, while 100 may show one.
  if (passed && policy != nullptr && policy->interstitialReady() &&
      (score == 100 || Data::group() == 1)) {
    policy->Interstitial(enterColours);
  } else {
    enterColours();
  }
}

// Only the current stage is told to reset. The data is wiped later, when Restart runs after the
// delay.
void Game::ResetProgress() {
  switch (stage) {
    case Stage::Set:
      IfAlive(setStage, [](SetStage& s) { s.ResetProgress(); });
      break;
    case Stage::Pencil:
      IfAlive(pencilStage, [](PencilStage& s) { s.ResetProgress(); });
      break;
    case Stage::Cut:
      IfAlive(cutStage, [](CutStage& s) { s.ResetProgress(); });
      break;
    case Stage::Finish:
      IfAlive(finishStage, [](FinishStage& s) { s.ResetProgress(); });
      break;
  }
  IfAlive(pencil, [](Pencil& current) { engine::Destroy(current.gameObject()); });
  // Cleared at once so that nothing picks up the destroyed pencil before the restart.
  pencil = nullptr;
  Invoke("Restart", kRestartDelay);
}

void Game::Restart() {
  // Must come before StartUp, which reads the balance and the mystery stars from Data. If the wipe
  // throws, the start-up does not run.
  Data::Clear();
  StartUp();
}

// True while at least one stage is enabled. An open panel has disabled all four, so the Show
// methods use this to ignore a second request.
bool Game::GetActive() const {
  const auto live = [](const auto& link) {
    const auto* s = link.Get();
    return s != nullptr && s->isActiveAndEnabled();
  };
  return live(setStage) || live(pencilStage) || live(cutStage) || live(finishStage);
}

// Switches all four stages together, whichever is current, and leaves their game objects alone.
void Game::SetActive(bool active) {
  const auto apply = [active](auto& s) { s.SetEnabled(active); };
  IfAlive(setStage, apply);
  IfAlive(pencilStage, apply);
  IfAlive(cutStage, apply);
  IfAlive(finishStage, apply);
}

void Game::SettingsShow() {
  if (!GetActive()) {
    return;
  }
  Click();
  SetActive(false);
  IfAlive(settings, [](Settings& panel) { panel.gameObject().SetActive(true); });
}

void Game::SettingsHide() {
  Click();
  SetActive(true);
  IfAlive(settings, [](Settings& panel) { panel.gameObject().SetActive(false); });
}

void Game::BadgesShow() {
  if (!GetActive()) {
    return;
  }
  Click();
  SetActive(false);
  IfAlive(badges, [](Badges& panel) { panel.Show(); });
}

void Game::BadgesHide() {
  Click();
  SetActive(true);
  IfAlive(badges, [](Badges& panel) { panel.Hide(); });
}

void Game::ShowMoney() {
  IfAlive(moneyText, [](engine::Text& text) { text.text = Money(Data::money()); });
}

void Game::PunchMoney() {
  IfAlive(moneyText, [](engine::Text& text) {
    engine::Transform& transform = text.transform();
    // A killed punch leaves the scale wherever it was, so it is set back to 1 before the next;
    // otherwise quick repeats would make the text drift in size.
    engine::Tweens::Kill(transform);
    transform.SetLocalScale(glm::vec3(1.0f));
    engine::Tweens::PunchScale(transform, Accessibility::Punch(glm::vec3(0.5f)),
                               Accessibility::MotionTime(0.25f), 10, 1.0f);
  });
  IfAlive(effect, [](Effect& feedback) { feedback.Money(); });
}

// Returns null when the template or the balance text is missing, and callers then settle the
// amount without a flight. A copy therefore also proves that moneyText is alive, which both
// callers rely on when they dereference it.
engine::Text* Game::MakeMoneyText(const char* sign, int value) {
  const engine::Text* original = addMoneyText.Get();
  const engine::Text* balance = moneyText.Get();
  if (original == nullptr || balance == nullptr) {
    return nullptr;
  }
  engine::Text& copy = engine::Instantiate(*original, balance->transform().parent());
  copy.gameObject().SetActive(true);
  copy.text = sign + Money(value);
  return &copy;
}

// The amount joins the stored balance only on landing, so until then Data::money() does not
// include it. `position` is a world position here.
void Game::AddMoney(glm::vec3 position, int value) {
  engine::Text* copy = MakeMoneyText("", value);
  if (copy == nullptr) {
    Data::SetMoney(Data::money() + value);
    return;
  }
  copy->transform().SetPosition(position);
  const engine::Ref<engine::GameObject> flight(copy->gameObject());
  const engine::Ref<Game> self(this);
  // Aimed where the balance is drawn: the copy and the balance need not share anchors, so equal
  // local positions would not put one over the other. Landing runs on kill, which follows
  // completion and also a game-wide kill of every tween, so a flight cut short still pays.
  engine::Tweens::LocalMove(
      copy->transform(),
      engine::RectTransform::LocalPositionOver(copy->transform(), moneyText.Get()->transform()),
      kMoneyFlightTime)
      .OnKill([flight, self, value] {
        IfAlive(flight, [](engine::GameObject& object) { engine::Destroy(object); });
        // The balance is read again on landing, so overlapping flights add up: 1000 with +50 and
        // +20 in the air ends at 1070. The payment does not depend on the game object still being
        // there.
        Data::SetMoney(Data::money() + value);
        if (Game* game = self.Get()) {
          game->ShowMoney();
          game->PunchMoney();
        }
      });
}

// Charges at the start, the reverse of AddMoney, so the same money cannot be spent again during
// the flight: 1000 less 300 is stored as 700 at once. The balance is not checked here, so the
// caller must do that first. `position` is the flight's target in the local space of the balance's
// parent.
void Game::RemoveMoney(glm::vec3 position, int value, std::function<void()> onComplete) {
  Data::SetMoney(Data::money() - value);
  ShowMoney();
  PunchMoney();
  engine::Text* copy = MakeMoneyText("-", value);
  if (copy == nullptr) {
    // Without a label there is no flight to wait for, so the purchase completes immediately.
    if (onComplete) {
      onComplete();
    }
    return;
  }
  copy->transform().SetLocalPosition(
      engine::RectTransform::LocalPositionOver(copy->transform(), moneyText.Get()->transform()));
  const engine::Ref<engine::GameObject> flight(copy->gameObject());
  // As in AddMoney, a flight cut short still completes the purchase.
  engine::Tweens::LocalMove(copy->transform(), position, kMoneyFlightTime)
      .OnKill([flight, done = std::move(onComplete)] {
        IfAlive(flight, [](engine::GameObject& object) { engine::Destroy(object); });
        if (done) {
          done();
        }
      });
}

void Game::UpdateMistery() {
  engine::Image* icon = misteryIcon.Get();
  if (icon == nullptr) {
    return;
  }
  engine::Transform& transform = icon->transform();
  engine::Tweens::Kill(transform);
  transform.SetLocalScale(glm::vec3(1.0f));
  engine::Tweens::PunchScale(transform, Accessibility::Punch(glm::vec3(0.2f)),
                             Accessibility::MotionTime(0.2f), 10, 1.0f);
  // The fill tween belongs to the image and the punch to its transform, so each target needs its
  // own kill. The casts keep the fraction: 3 stars of, say, 10 fill 0.3, where integer division
  // would give 0.
  engine::Tweens::Kill(*icon);
  engine::Tweens::FillAmount(
      *icon, static_cast<float>(Data::mistery()) / static_cast<float>(misteryMax), 0.2f);
}

// Completing set i unlocks the badge at i + 1, so five sets can unlock badges 1 to 4 and never
// badge 0. It only unlocks, so repeated calls are harmless.
void Game::CheckBadgesUnlock() {
  const Badges* collection = badges.Get();
  if (collection == nullptr) {
    return;
  }
  // The size is cast before subtracting, so an empty list gives -2 and the loop is skipped instead
  // of wrapping to a huge count.
  const int last = static_cast<int>(sets1.size()) - 2;
  for (int i = 0; i <= last; ++i) {
    const ::Set* shown = sets1[i].Get();
    if (shown == nullptr || !shown->allUnlocked() ||
        i + 1 >= static_cast<int>(collection->collection1.size())) {
      continue;
    }
    IfAlive(collection->collection1[i + 1], [](Badge& badge) { badge.SetUnlocked(true); });
  }
}

// Maps the first touch, or the mouse when there is none, to the plane at depth `z`. The smoothing
// advances by one frame's time per call, so it expects one call a frame.
glm::vec3 Game::GetPoint(float z, bool reset) {
  glm::vec2 screen = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                     : glm::vec2(engine::Input::mousePosition());
  screen.x = std::clamp(screen.x, 0.0f, static_cast<float>(engine::Input::screenWidth()));
  screen.y = std::clamp(screen.y, 0.0f, static_cast<float>(engine::Input::screenHeight()));
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) {
    // Without a camera the last point stands, so callers still get a usable position.
    return point;
  }
  const engine::Ray ray = camera->ScreenPointToRay(glm::vec3(screen, 0.0f));
  const glm::vec3 origin = ray.origin();
  const glm::vec3 direction = ray.direction();
  // Follows the ray to the plane: from z = -10 with a direction z of 0.5, depth 0 is 20 steps
  // away. The ray must not run parallel to the plane, or this divides by zero.
  pointTarget = origin - ((origin.z - z) / direction.z) * direction;
  // Starting a new stroke jumps to the pointer; clearing the velocity keeps the previous movement
  // from carrying over.
  if (reset) {
    point = pointTarget;
    pointVelocity = glm::vec3(0.0f);
    return point;
  }
  point = engine::SmoothDamp(point, pointTarget, pointVelocity, smoothTime, engine::kInfinity,
                             engine::Time::deltaTime());
  return point;
}

void Game::Update() {
  engine::Text* fps = fpsText.Get();
  if (fps == nullptr || !fps->gameObject().activeInHierarchy()) {
    return;
  }
  // Unscaled time keeps the reading true when the game's time scale changes: a 0.02 s frame shows
  // 50. A zero-length frame leaves the old text.
  const float frame = engine::Time::unscaledDeltaTime();
  if (frame > 0.0f) {
    fps->text = std::to_string(engine::RoundToInt(1.0f / frame));
  }
}
