/*
 * Tests the Game controller: its start-up, the walk through the stages, retry and reset, the
 * flying money texts, the panels, and the mapping of touches to points in the world. Most tests
 * step one frame to run the start-up, clear the journal, call the controller and then compare
 * journal, Data and analytics events. Timed effects are checked just before and just after they
 * are due by stepping the driver. GetPointTest adds a camera and scripted input to the same
 * fixture.
 */
#include "game/Game.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "GameFixture.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeInProcess.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "progression/Analytics.h"
#include "protection/AuthenticatedManager.h"
#include "services/native/UnityHelperFunc.h"

using engine::AnalyticsSdk;
using Calls = std::vector<std::string>;

namespace {

// The whole journal of a start-up. The reset test expects the same list again after the restart,
// so a change in the start-up order has to be made here for both.
const Calls kStartUp = {
    "settings.Initialize",
    "cheats.Initialize",
    "rate.Initialize",
    "badges.Initialize",
    "setStage.Initialize",
    "pencilStage.Initialize",
    "cutStage.Initialize",
    "finishStage.Initialize",
    "realNameCertification.Initialize",
    "quitGame.Initialize",
    "runtimePermissions.Initialize",
    "privacyPolicy.Initialize",
    "setStage.Intro",
    "privacyPolicy.Show",
    "runtimePermissions.Show",
};

// Only the names are compared; whatever else an event carries is left out.
Calls EventNames() {
  Calls names;
  for (const auto& event : AnalyticsSdk::events()) {
    names.push_back(event.name);
  }
  return names;
}

}  // namespace

class GameTest : public GameFixture {};

TEST_F(GameTest, StartUpInitialisesTheTwelveInOrderThenShowsTheShelfAndRunsTheConsentChain) {
  // Stored before the first step, because the start-up reads it. Three parts of twelve give the
  // fill of 0.25 expected below.
  Data::SetMistery(3);
  // The flow's silent sign-in is the one plugin call the start-up makes.
  std::vector<std::string> signIns;
  engine::JavaBridge::inProcess().Register(
      UnityHelperFunc::kPluginClass,
      {{"Android_SocialNetworkingInitalizd",
        [](std::span<const engine::JavaBridge::Value>) { return engine::JavaBridge::Value{}; }},
       {"Android_SocialNetworkingSignIn",
        [&signIns](std::span<const engine::JavaBridge::Value> args) {
          // The handler writes to a local vector by reference, so it must be unregistered before
          // the test returns.
          signIns.push_back(std::get<std::string>(args[0]));
          return engine::JavaBridge::Value{};
        }}});
  AuthenticatedManager& flow = Add<AuthenticatedManager>("AuthenticatedManager");
  // One frame is enough for the whole chain, since the recording dialogs finish as soon as they
  // are shown.
  driver.Step();

  EXPECT_EQ(Journal(), kStartUp);
  EXPECT_TRUE(flow.isInitialize)
      << "the permission prompt's completion starts the anti-addiction flow";
  EXPECT_EQ(signIns, std::vector<std::string>{"NONE"});
  engine::JavaBridge::inProcess().Unregister(UnityHelperFunc::kPluginClass);
  EXPECT_EQ(game->stage, Stage::Set);
  EXPECT_EQ(moneyText->text, "$1000");
  EXPECT_FALSE(addMoneyText->gameObject().activeSelf());
  // The fill is read after a short wait, not in the start-up frame like the balance.
  driver.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(misteryIcon->fillAmount(), 3.0f / 12.0f);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(GameTest, StartUpSelectsTheFirstSetNotWhollyUnlocked) {
  struct Case {
    std::vector<int> complete;
    // The stored index matters only when every set is complete. With set 1 done and 2 stored, the
    // result is still 0, the first set with a locked pencil.
    int stored;
    int expected;
  };
  const Case cases[] = {
      {{}, 2, 0},  {{0}, 0, 1},       {{0, 1}, 0, 2},
      {{1}, 2, 0}, {{0, 1, 2}, 1, 1},  // every set done: the stored set stays
  };
  for (const Case& c : cases) {
    // The start-up runs in the first frame only, so each case needs a new scene. SetUp clears
    // Data, which is why the stored set is written after it.
    TearDown();
    SetUp();
    for (int set : c.complete) {
      Complete(set);
    }
    Data::SetSet(c.stored);
    driver.Step();
    EXPECT_EQ(Data::set(), c.expected) << "stored " << c.stored;
  }
}

TEST_F(GameTest, CompletedSetsButTheLastUnlockTheNextCollectionBadge) {
  Complete(0);
  // Completing the last set as well shows that the rule does not wrap round: badge 0 stays locked.
  Complete(2);
  driver.Step();
  EXPECT_TRUE(badges->collection1[1].Get()->unlocked()) << "set 0 opens badge 1";
  EXPECT_FALSE(badges->collection1[2].Get()->unlocked()) << "set 1 is not complete";
  EXPECT_FALSE(badges->collection1[0].Get()->unlocked()) << "the last set unlocks nothing";
}

TEST_F(GameTest, NextWalksTheFourStagesAndBackToTheShelf) {
  driver.Step();
  // Drops the start-up's entries, which already include one setStage.Intro.
  Journal().clear();
  game->Next();
  EXPECT_EQ(game->stage, Stage::Pencil);
  game->Next();
  EXPECT_EQ(game->stage, Stage::Cut);
  game->Next();
  EXPECT_EQ(game->stage, Stage::Finish);
  game->Next();
  EXPECT_EQ(game->stage, Stage::Set);
  EXPECT_EQ(Journal(),
            (Calls{"pencilStage.Intro", "cutStage.Intro", "finishStage.Intro", "setStage.Intro"}));
  // The whole round reports a single completion. No ad is ready, so the shelf's Intro comes within
  // the last Next call.
  EXPECT_EQ(EventNames(), Calls{"Level:Complete"});
}

TEST_F(GameTest, TheShelfFollowsAReadyInterstitialOnlyOnceItCloses) {
  driver.Step();
  game->stage = Stage::Finish;
  ad->ready = true;
  Journal().clear();
  game->Next();
  // The stage changes at once, even with the ad still open; only the shelf's Intro waits for it to
  // close.
  EXPECT_EQ(game->stage, Stage::Set);
  EXPECT_EQ(Journal(), Calls{"ad.Interstitial"});
  ad->onClose();
  EXPECT_EQ(Journal(), (Calls{"ad.Interstitial", "setStage.Intro"}));
}

TEST_F(GameTest, RetryRebuildsThePencilAndOffersAnInterstitialByScoreAndGroup) {
  // In group 1 a passing score is enough for an ad, while in group 2 it takes a perfect one: 99
  // gives none and 100 does. A score of 59 reports only the retry.
  struct Case {
    const char* name;
    int score;
    int group;
    Calls events;
    bool interstitial;
  };
  // Pass mark 60.
  const Case cases[] = {
      {"below the pass mark", 59, 1, {"Level:Retry"}, false},
      {"passing in group 1", 60, 1, {"Level:Complete", "Level:Retry"}, true},
      {"passing in group 2", 99, 2, {"Level:Complete", "Level:Retry"}, false},
      {"perfect in group 2", 100, 2, {"Level:Perfect", "Level:Retry"}, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    driver.Step();
    Pencil& colour = Add<Pencil>("Colour 3");
    pencilStage->pencils.assign(4, nullptr);
    // The template is looked up by the pencil's shape, so index 3 has to match current.shape
    // below. The other slots stay null.
    pencilStage->pencils[3] = &colour;
    Pencil& current = Add<Pencil>("Current");
    current.shape = 3;
    current.score = c.score;
    BasicBehaviour::pencil = &current;
    Data::SetGroup(c.group);
    ad->ready = true;
    game->stage = Stage::Finish;
    Journal().clear();
    // Clears the events of the start-up, so that only those of Retry are compared.
    AnalyticsSdk::Reset();
    Analytics::InitFlurry();

    game->Retry();
    EXPECT_EQ(EventNames(), c.events) << c.name;
    EXPECT_EQ(game->stage, Stage::Pencil) << c.name;
    // The same object is refilled rather than replaced, so the reference still shows the result.
    EXPECT_EQ(current.score, 0) << c.name << ": rebuilt from its colour template";
    // With an ad the Intro must not appear before onClose. Without one it is already the last
    // entry when Retry returns.
    if (c.interstitial) {
      EXPECT_EQ(Journal(), Calls{"ad.Interstitial"}) << c.name;
      ad->onClose();
    }
    EXPECT_EQ(Journal().back(), "pencilStage.Intro(retry)") << c.name;
  }
}

TEST_F(GameTest, OverlappingMoneyFlightsEachPayTheirOwnValueOnArrival) {
  driver.Step();
  game->AddMoney({0.0f, 0.0f, 0.0f}, 100);
  driver.StepSeconds(0.3);
  // The second flight starts 0.3 s after the first. At 0.8 s the first has arrived and the second
  // is 0.5 s old; at 1.2 s both are done, giving 1000 + 100 + 50.
  game->AddMoney({10.0f, 0.0f, 0.0f}, 50);
  EXPECT_EQ(moneyText->transform().parent()->childCount(), 5) << "two flights beside the HUD";
  EXPECT_EQ(Data::money(), 1000) << "nothing is paid before a text arrives";

  driver.StepSeconds(0.5);  // the first has landed, the second not yet
  EXPECT_EQ(Data::money(), 1100);
  EXPECT_EQ(moneyText->text, "$1100");
  driver.StepSeconds(0.4);
  EXPECT_EQ(Data::money(), 1150);
  EXPECT_EQ(moneyText->text, "$1150");
  // The children are counted one frame after the last payment, not in the frame that made it.
  driver.Step();
  EXPECT_EQ(moneyText->transform().parent()->childCount(), 3) << "both flights are gone";
}

TEST_F(GameTest, RemoveMoneyTakesAtOnceAndCompletesWhenItsTextArrives) {
  driver.Step();
  int completions = 0;
  game->RemoveMoney({0.0f, 0.0f, 0.0f}, 300, [&] { ++completions; });
  // The price is gone before the text moves, so money already spent cannot be spent again during
  // the flight.
  EXPECT_EQ(Data::money(), 700);
  EXPECT_EQ(moneyText->text, "$700");
  // Together the two waits place the arrival between 0.6 and 0.8 s after the call.
  driver.StepSeconds(0.6);
  EXPECT_EQ(completions, 0);
  driver.StepSeconds(0.2);
  EXPECT_EQ(completions, 1);
}

// The balance sits at the screen's top-right corner and the floating template in the middle, as
// in the real HUD: the money texts leave from and land on the number where it is drawn, not at
// the balance's local position taken under the template's anchors.
TEST_F(GameTest, MoneyTextsFlyToAndFromWhereTheBalanceIsDrawn) {
  engine::GameObject& canvas = engine::Scene::current().CreateGameObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::Transform& hud = *moneyText->transform().parent();
  hud.SetParent(&canvas.transform(), false);
  // Returns the element's RectTransform and adds one only if it has none, so an element never ends
  // up with two.
  const auto rect = [](engine::Component& element) -> engine::RectTransform& {
    engine::GameObject& object = element.gameObject();
    engine::RectTransform* found = object.GetComponent<engine::RectTransform>();
    return found != nullptr ? *found : object.AddComponent<engine::RectTransform>();
  };
  auto& plate = hud.gameObject().AddComponent<engine::RectTransform>();
  // Stretches the HUD over its whole parent, so the anchors of its children are measured against
  // the full canvas.
  plate.anchorMin = {0.0f, 0.0f};
  plate.anchorMax = {1.0f, 1.0f};
  rect(*moneyText).anchorMin = rect(*moneyText).anchorMax = {1.0f, 1.0f};
  moneyText->transform().SetLocalPosition({-160.0f, -70.0f, 0.0f});
  rect(*addMoneyText).anchorMin = rect(*addMoneyText).anchorMax = {0.5f, 0.5f};
  // Maps the element's own origin into canvas coordinates. Elements with different anchors can be
  // compared only there, as their local positions start from different points.
  const auto drawn = [](const engine::Transform& transform) {
    const glm::vec4 pivot =
        engine::RectTransform::FrameOf(transform).toCanvas * glm::vec4(0, 0, 0, 1);
    return glm::vec2(pivot.x, pivot.y);
  };
  const glm::vec2 balance = drawn(moneyText->transform());
  // Finds the flying text by the name a clone gets from its template. Null means that no flight is
  // under way.
  const auto flight = [&]() -> const engine::Transform* {
    for (int i = 0; i < hud.childCount(); ++i) {
      const engine::Transform& child = hud.GetChild(i);
      if (child.gameObject().name() == addMoneyText->gameObject().name() + "(Clone)") {
        return &child;
      }
    }
    return nullptr;
  };
  driver.Step();

  // Followed frame by frame until it lands: its last drawn place is (all but) the balance's.
  game->AddMoney({0.0f, 0.0f, 0.0f}, 100);
  ASSERT_NE(flight(), nullptr);
  // Stays negative if the loop never runs, so the check after it fails instead of passing on a
  // distance that was never measured.
  float last = -1.0f;
  while (const engine::Transform* text = flight()) {
    last = glm::distance(drawn(*text), balance);
    EXPECT_EQ(Data::money(), 1000) << "paid on arrival, not before";
    // The distance is taken before each step, so the last value belongs to the final frame in
    // which the text existed. That is slightly short of arrival, hence the tolerance of 5.
    driver.Step();
  }
  EXPECT_GE(last, 0.0f);
  EXPECT_LT(last, 5.0f) << "the text ends over the balance";
  EXPECT_EQ(Data::money(), 1100);

  game->RemoveMoney({0.0f, 115.0f, 0.0f}, 300, [] {});
  ASSERT_NE(flight(), nullptr);
  // Measured before any frame is stepped, so this is the starting place, and the tolerance can be
  // tight.
  EXPECT_LT(glm::distance(drawn(*flight()), balance), 1e-3f) << "the text leaves the balance";
}

TEST_F(GameTest, AFlightCutShortByAKillOfEveryTweenStillPays) {
  driver.Step();
  int completions = 0;
  game->AddMoney({0.0f, 0.0f, 0.0f}, 100);
  game->RemoveMoney({0.0f, 0.0f, 0.0f}, 40, [&] { ++completions; });
  engine::Tweens::KillAll();
  // 1000 + 100 − 40: the removal was taken when it was called, and the kill makes the addition pay
  // out. Each flight still ends exactly once.
  EXPECT_EQ(Data::money(), 1060);
  EXPECT_EQ(completions, 1);
}

TEST_F(GameTest, PanelsOpenOnlyWhileAStageIsLive) {
  driver.Step();
  Journal().clear();
  engine::GameObject& panel = game->settings.Get()->gameObject();
  // Hidden first, so that a panel opened by mistake would be noticed.
  panel.SetActive(false);
  game->SetActive(false);
  game->SettingsShow();
  game->BadgesShow();
  EXPECT_FALSE(panel.activeSelf()) << "nothing opens while every stage is disabled";
  EXPECT_EQ(Journal(), Calls{});

  // A stage whose object is hidden does not count, even with its flag set.
  setStage->SetEnabled(true);
  setStage->gameObject().SetActive(false);
  game->BadgesShow();
  EXPECT_EQ(Journal(), Calls{});

  // One stage that is both enabled and on an active object is enough for panels to open, even with
  // the other three disabled.
  setStage->gameObject().SetActive(true);
  game->BadgesShow();
  EXPECT_EQ(Journal(), Calls{"badges.Show"});
  EXPECT_FALSE(game->GetActive()) << "the stages pause behind the panel";
  game->BadgesHide();
  // Hiding the panel enables all the stages, including these three, which were already disabled
  // before it opened.
  EXPECT_TRUE(cutStage->enabled() && pencilStage->enabled() && finishStage->enabled());
}

TEST_F(GameTest, ResetClearsTheCurrentStageAndRestartsFromAClearedRecord) {
  driver.Step();
  Pencil& current = Add<Pencil>("Current");
  BasicBehaviour::pencil = &current;
  // Only the stage named here is asked to reset; the journal shows no call to the others.
  game->stage = Stage::Cut;
  Data::SetMoney(40);
  Journal().clear();

  game->ResetProgress();
  EXPECT_EQ(Journal(), Calls{"cutStage.ResetProgress"});
  EXPECT_FALSE(BasicBehaviour::pencil);
  // The restart falls between 1.4 and 1.6 s after the call. The balance of 40 differs from the
  // starting 1000, so it shows when the record is cleared.
  driver.StepSeconds(1.4);
  EXPECT_EQ(Data::money(), 40) << "the record is cleared only when the restart comes";
  EXPECT_EQ(Journal(), Calls{"cutStage.ResetProgress"});

  driver.StepSeconds(0.2);
  // The restart adds one complete start-up after the reset entry, with nothing in between.
  Calls expected = {"cutStage.ResetProgress"};
  expected.insert(expected.end(), kStartUp.begin(), kStartUp.end());
  EXPECT_EQ(Journal(), expected);
  EXPECT_EQ(Data::money(), 1000);
  EXPECT_EQ(moneyText->text, "$1000");
  EXPECT_EQ(game->stage, Stage::Set);
}

// A camera at (0, 0, −10) looking along +z with a 90° vertical field of view on a 200×100
// screen: the plane z = 0 spans x in −20 … 20 and y in −10 … 10.
class GetPointTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::Camera& camera = Add<engine::Camera>("Camera");
    camera.gameObject().SetTag("MainCamera");
    camera.SetPixelSize({200.0f, 100.0f});
    camera.fieldOfView = 90.0f;
    camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
    // Scripted for frame 1, which the Step below runs, so the source has to be set before it.
    script.ScreenSize(1, 200, 100);
    engine::Input::SetSource(&script);
    driver.Step();
  }
  void TearDown() override {
    // The input system holds a pointer to a member of this fixture, so it is detached before the
    // fixture is destroyed.
    engine::Input::SetSource(nullptr);
    GameFixture::TearDown();
  }
  // Presses in the next frame, reads the point with smoothing bypassed, then releases and steps
  // once more. Each call therefore leaves no touch held for the next.
  glm::vec3 PointAt(glm::vec2 screen) {
    script.Press(engine::Time::frameCount() + 1, screen, 0);
    driver.Step();
    const glm::vec3 result = game->GetPoint(0.0f, true);
    script.Release(engine::Time::frameCount() + 1, screen, 0);
    driver.Step();
    return result;
  }

  engine::ScriptedInput script;
};

TEST_F(GetPointTest, TheTouchIsClampedToTheScreenEdges) {
  struct Case {
    glm::vec2 screen;
    glm::vec3 expected;
  };
  // Inside the screen, x = (px − 100) / 5 and y = (py − 50) / 5. Pixel 900 is first clamped to 200
  // and gives 20, while (−300, −40) becomes (0, 0) and gives (−20, −10).
  const Case cases[] = {
      {{100, 50}, {0, 0, 0}},  {{200, 100}, {20, 10, 0}},    {{0, 0}, {-20, -10, 0}},
      {{900, 50}, {20, 0, 0}}, {{-300, -40}, {-20, -10, 0}}, {{100, 400}, {0, 10, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 point = PointAt(c.screen);
    EXPECT_NEAR(point.x, c.expected.x, 1e-4f) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(point.y, c.expected.y, 1e-4f) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(point.z, 0.0f, 1e-4f);
  }
}

TEST_F(GetPointTest, WithoutATouchTheMouseIsUsed) {
  // Nothing is pressed, so the point can come only from the mouse. Pixel 200 is the right edge, at
  // x = 20.
  script.MouseMove(engine::Time::frameCount() + 1, {200, 50});
  driver.Step();
  EXPECT_NEAR(game->GetPoint(0.0f, true).x, 20.0f, 1e-4f);
}

TEST_F(GetPointTest, SmoothingFollowsTheCriticallyDampedStep) {
  PointAt({100, 50});  // reset at the origin
  // The touch stays down over both frames below, so the target remains at x = 20 while the point
  // catches up.
  script.Press(engine::Time::frameCount() + 1, {200, 50}, 0);
  driver.Step();
  // ω = 2 / (1/60) = 120, x = ω·dt = 2, decay = 1 / (1 + 2 + 0.48·4 + 0.235·8) = 1 / 6.8.
  // From rest with change c = −20: temp = 2c, velocity = −240c / 6.8, point = 20 + 3c / 6.8.
  const glm::vec3 first = game->GetPoint(0.0f, false);
  // About 11.18, so a little more than half the way is covered in the first frame.
  EXPECT_NEAR(first.x, 20.0f - 60.0f / 6.8f, 1e-3f);
  EXPECT_NEAR(game->pointVelocity.x, 240.0f * 20.0f / 6.8f, 1e-2f);
  // Next frame: change 3c / 6.8, temp = 2c / 6.8, point = 20 + 5c / 6.8².
  driver.Step();
  const glm::vec3 second = game->GetPoint(0.0f, false);
  // About 17.84. The result depends on the velocity kept from the first call, so GetPoint must run
  // once in each frame here.
  EXPECT_NEAR(second.x, 20.0f - 100.0f / (6.8f * 6.8f), 1e-3f);
  // The target holds the unsmoothed point, even while the returned one lags behind.
  EXPECT_NEAR(game->pointTarget.x, 20.0f, 1e-4f);
}
