#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "crafting/Craftable.h"
#include "crafting/Effect.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/L10n.h"
#include "progression/AdButton.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/FinishStageFixture.h"
#include "progression/PencilStage.h"
#include "protection/PrivacyPolicy.h"

namespace {

// The shipped thresholds are 50, 75 and 90; the colours an unlit star, then one per count lit.
struct Round {
  const char* name;
  int score;
  bool broken;
  int stars;
  bool passed;
};
constexpr Round kRounds[] = {
    {"perfect", 100, false, 3, true},
    {"passing below a hundred", 80, false, 2, true},
    {"exactly the pass mark", 50, false, 1, true},
    {"failed", 40, false, 0, false},
    {"broken", 100, true, 0, false},
};

}  // namespace

TEST_F(FinishStageTest, TheShippedContentFillsEveryLinkOfTheResultScreen) {
  ASSERT_EQ(game->badges.Get()->thresholds, (std::vector<int>{50, 75, 90}));
  EXPECT_GE(stage->stars.size(), 3u);
  EXPECT_GE(stage->colors.size(), 4u);
  EXPECT_GE(stage->phases.size(), 4u);
  EXPECT_TRUE(stage->perfectTitle && stage->title && stage->qualityBar && stage->layout &&
              stage->moneyText && stage->bonusText && stage->repair && stage->factor &&
              stage->factorText && stage->finish);
  EXPECT_FALSE(stage->gameObject().activeSelf()) << "hidden by its Initialize";
}

// The whole intro for each kind of round: the counters, the bar, the stars and their colours,
// the titles and which offers wait for the player.
TEST_F(FinishStageTest, TheIntroCountsFillsAndLightsAsTheScoreEarns) {
  for (const Round& r : kRounds) {
    SCOPED_TRACE(r.name);
    Pencil& current = Carved(r.score, r.broken);
    Enter();
    const int score = r.broken ? 0 : r.score;
    EXPECT_EQ(current.score, score);
    EXPECT_EQ(stage->thresholdIndex, r.stars);
    EXPECT_NEAR(stage->qualityBar.Get()->value(), static_cast<float>(score) / 100.0f, 1e-4f);
    EXPECT_EQ(stage->moneyText.Get()->text, L10n::T("$") + std::to_string(score));
    EXPECT_EQ(stage->bonusText.Get()->text, L10n::T("$") + std::to_string(50 * Cutters()))
        << "the bonus counts every cutter whatever the score";
    EXPECT_EQ(stage->factorText.Get()->text,
              "+" + L10n::T("$") + std::to_string(400 + 200 * Cutters()));
    for (std::size_t j = 0; j < 3; ++j) {
      const glm::vec4 expected = static_cast<int>(j) < r.stars
                                     ? stage->colors[static_cast<std::size_t>(r.stars)]
                                     : stage->colors[0];
      EXPECT_EQ(stage->stars[j].Get()->color, expected) << "star " << j;
    }
    EXPECT_EQ(stage->title.Get()->text,
              r.passed ? L10n::T(current.gameObject().name()) : L10n::T("Failed"));
    EXPECT_EQ(Shown(stage->perfectTitle.Get()), score >= 90);
    EXPECT_EQ(Shown(stage->repair.Get()), score < 100);
    EXPECT_EQ(Shown(stage->factor.Get()), r.passed);
    for (int i = 0; i < Cutters(); ++i) {
      EXPECT_FALSE(stage->phases[static_cast<std::size_t>(i)].Get()->enabled())
          << "phase icon " << i << " counted";
    }
    stage->ResetProgress();
    engine::Destroy(current.gameObject());
    RunFor(0.1f);
  }
}

// Each star that lights rings the star chord once, beside the coin it always played; with the
// sound switched off neither rings.
TEST_F(FinishStageTest, EachLitStarRingsTheStarChordWithItsCoin) {
  struct Case {
    const char* name;
    int score;
    bool sound;
    int chords;
  };
  const Case cases[] = {
      {"three stars", 100, true, 3},
      {"one star", 60, true, 1},
      {"no star", 40, true, 0},
      {"sound off", 100, false, 0},
  };
  Effect& effects = *BasicBehaviour::effect.Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Data::SetSound(c.sound);
    Pencil& current = Carved(c.score);
    int chords = 0;
    int coins = 0;
    game->stage = Stage::Cut;
    game->Next();
    for (int frame = 0; frame < 360; ++frame) {
      driver.Step();
      // Heard and silenced each frame, so that every start counts once; a star lights at most
      // once a frame.
      for (auto [source, starts] : {std::pair{effects.starSound.Get(), &chords},
                                    std::pair{effects.moneySound.Get(), &coins}}) {
        if (source->isPlaying()) {
          ++*starts;
          source->Stop();
        }
      }
    }
    EXPECT_EQ(stage->thresholdIndex, c.score >= 90 ? 3 : c.score >= 50 ? 1 : 0);
    EXPECT_EQ(chords, c.chords);
    EXPECT_GE(coins, c.chords) << "the coin still rings with every star";
    stage->ResetProgress();
    engine::Destroy(current.gameObject());
    RunFor(0.1f);
  }
  Data::SetSound(true);
}

// Leaving by Finish: a pass pays the score on the money's arrival, the bonus only at 100, saves
// the file, unlocks the pencil and flies one mystery point per star; a failure pays and saves
// nothing and goes straight back to the shelf.
TEST_F(FinishStageTest, FinishPaysSavesAndCountsStarsOnlyForAPass) {
  for (const Round& r : kRounds) {
    SCOPED_TRACE(r.name);
    Data::SetMoney(1000);
    Data::SetMistery(0);
    Pencil& current = Carved(r.score, r.broken);
    const int n = static_cast<int>(current.cutters.size());
    const std::string name = current.gameObject().name();
    Enter();
    stage->Finish();
    EXPECT_FALSE(stage->enabled());
    RunFor(0.5f);
    EXPECT_EQ(Data::money(), 1000) << "money is paid when its flight lands";
    RunFor(3.0f);
    const int score = r.broken ? 0 : r.score;
    const int paid = r.passed ? score + (score == 100 ? 50 * n : 0) : 0;
    EXPECT_EQ(Data::money(), 1000 + paid);
    EXPECT_EQ(Data::mistery(), r.stars);
    EXPECT_EQ(Saved(name), r.passed);
    EXPECT_EQ(Unlocked(name), r.passed);
    EXPECT_EQ(game->stage, Stage::Set) << "back to the shelf";
    EXPECT_FALSE(stage->gameObject().activeSelf());
    if (!r.passed) {
      EXPECT_EQ(BasicBehaviour::pencil.Get(), nullptr) << "a failed pencil is sent away";
    }
    game->ResetProgress();
    RunFor(2.0f);
  }
}

TEST_F(FinishStageTest, ThePerfectBonusIsPaidAfterTheScoreAndStarsStartLater) {
  Data::SetMoney(0);
  Pencil& current = Carved(100);
  const int n = static_cast<int>(current.cutters.size());
  ASSERT_GT(n, 0);
  Enter();
  stage->Finish();
  // The score's flight lands 0.75 s after the first step, the bonus's 0.25 s later.
  RunFor(0.9f);
  EXPECT_EQ(Data::money(), 100);
  EXPECT_EQ(Data::mistery(), 0) << "the first star lands at 0.75 + 0.5 s";
  RunFor(0.5f);
  EXPECT_EQ(Data::money(), 100 + 50 * n);
  EXPECT_GE(Data::mistery(), 1);
}

TEST_F(FinishStageTest, RepairRestoresTheModelShapeWithAPerfectScore) {
  Data::SetMoney(0);
  Data::SetMistery(0);
  Pencil& current = Carved(0, true);
  const Pencil& model = *game->sets()[0].Get()->pencils[0].Get();
  // Carve into the blank, so the repair has something to undo.
  Craftable& part = *current.parts.back().Get();
  std::vector<glm::vec3> carved = part.GetVertices();
  for (glm::vec3& v : carved) {
    v *= 0.5f;
  }
  part.SetVertices(std::move(carved));
  Enter();
  ASSERT_TRUE(Shown(stage->repair.Get()));
  EXPECT_FALSE(Shown(stage->factor.Get())) << "no extra money after a failed score";

  stage->Repair();
  EXPECT_FALSE(stage->enabled());
  EXPECT_FALSE(Shown(stage->repair.Get()));
  EXPECT_EQ(current.score, 100);
  for (std::size_t i = 0; i < current.parts.size(); ++i) {
    EXPECT_EQ(current.parts[i].Get()->GetVertices(), model.parts[i].Get()->GetVertices())
        << "part " << i;
  }
  RunFor(4.0f);
  EXPECT_TRUE(stage->enabled());
  EXPECT_EQ(stage->thresholdIndex, 3);
  EXPECT_TRUE(Shown(stage->perfectTitle.Get()));
  EXPECT_EQ(stage->title.Get()->text, L10n::T(current.gameObject().name()));

  const int n = static_cast<int>(current.cutters.size());
  const std::string name = current.gameObject().name();
  stage->Finish();
  RunFor(3.0f);
  EXPECT_EQ(Data::money(), 100 + 50 * n);
  EXPECT_EQ(Data::mistery(), 3);
  EXPECT_TRUE(Saved(name));
}

// The phase icons fly onto the bonus counter and the stars onto the mystery meter where those
// are drawn, whatever the anchors: here the meter is moved to the screen's top-right corner.
TEST_F(FinishStageTest, ThePhasesLandOnTheBonusAndTheStarsOnTheMysteryMeter) {
  const auto drawn = [](const engine::Transform& transform) {
    const glm::vec4 pivot =
        engine::RectTransform::FrameOf(transform).toCanvas * glm::vec4(0, 0, 0, 1);
    return glm::vec2(pivot.x, pivot.y);
  };
  engine::Transform& meter = *game->misteryIcon.Get()->transform().parent();
  engine::RectTransform& corner = *meter.gameObject().GetComponent<engine::RectTransform>();
  corner.anchorMin = corner.anchorMax = {1.0f, 1.0f};
  meter.SetLocalPosition({-100.0f, -100.0f, 0.0f});
  Carved(100);
  Enter();
  const glm::vec2 bonus = drawn(stage->bonusText.Get()->transform());
  for (int i = 0; i < Cutters(); ++i) {
    const glm::vec2 icon = drawn(stage->phases[static_cast<std::size_t>(i)].Get()->transform());
    EXPECT_LT(glm::distance(icon, bonus), 0.5f) << "phase icon " << i;
  }

  // The first star's copy, followed frame by frame until it lands and is gone.
  stage->Finish();
  const engine::Image& first = *stage->stars[0].Get();
  const engine::Transform& result = *first.transform().parent();
  const auto copy = [&]() -> const engine::Transform* {
    for (int i = 0; i < result.childCount(); ++i) {
      const engine::Transform& child = result.GetChild(i);
      if (child.gameObject().name() == first.gameObject().name() + "(Clone)") {
        return &child;
      }
    }
    return nullptr;
  };
  float last = -1.0f;
  for (int frame = 0; frame < 120 && (frame < 10 || copy() != nullptr); ++frame) {
    if (const engine::Transform* star = copy()) {
      last = glm::distance(drawn(*star), drawn(game->misteryIcon.Get()->transform()));
    }
    Frames(1);
  }
  EXPECT_EQ(copy(), nullptr) << "the star has landed";
  EXPECT_GE(last, 0.0f) << "the star flew";
  EXPECT_LT(last, 5.0f) << "its last frame in flight ends on the meter";
}

TEST_F(FinishStageTest, TheFactorOfferPaysFourHundredAndTwoHundredPerCutter) {
  Data::SetMoney(0);
  Pencil& current = Carved(80);
  const int n = static_cast<int>(current.cutters.size());
  Enter();
  EXPECT_EQ(stage->GetFactorValue(), 400 + 200 * n);
  ASSERT_TRUE(Shown(stage->factor.Get()));
  stage->GetFactor();
  EXPECT_FALSE(stage->enabled());
  EXPECT_FALSE(Shown(stage->factorText.Get()));
  RunFor(1.0f);
  EXPECT_EQ(Data::money(), 400 + 200 * n);
  EXPECT_FALSE(Shown(stage->factor.Get()));
  EXPECT_TRUE(stage->enabled());
}

TEST_F(FinishStageTest, RetryPaysAPassAndGoesBackToTheColoursThroughTheController) {
  for (const Round& r : {kRounds[1], kRounds[3]}) {
    SCOPED_TRACE(r.name);
    Data::SetMoney(0);
    Pencil& current = Carved(r.score, r.broken);
    Enter();
    stage->Retry();
    RunFor(3.0f);
    EXPECT_EQ(game->stage, Stage::Pencil);
    EXPECT_TRUE(game->pencilStage.Get()->gameObject().activeSelf());
    EXPECT_FALSE(stage->gameObject().activeSelf());
    EXPECT_EQ(BasicBehaviour::pencil.Get(), &current) << "the same pencil, a fresh blank";
    EXPECT_EQ(current.score, 0);
    EXPECT_EQ(Data::money(), r.passed ? r.score : 0);
    EXPECT_EQ(Saved(current.gameObject().name()), r.passed);
    game->ResetProgress();
    RunFor(2.0f);
  }
}

TEST_F(FinishStageTest, TapsDuringTheIntroAreIgnored) {
  Data::SetMoney(0);
  Carved(80);
  game->stage = Stage::Cut;
  game->Next();
  RunFor(1.0f);
  stage->Finish();
  stage->Retry();
  RunFor(5.0f);
  EXPECT_EQ(game->stage, Stage::Finish);
  EXPECT_TRUE(stage->enabled());
  EXPECT_EQ(Data::money(), 0);
}

// A drag turns the pencil about its vertical axis; held still it soon stops, released it slows
// down to rest without turning back.
TEST_F(FinishStageTest, ThePencilTurnsByDragAndComesToRestSmoothly) {
  Pencil& current = Carved(80);
  Enter();
  // The start-up's consent dialog would take the touch; put aside, it starts nothing further.
  game->privacyPolicy.Get()->gameObject().SetActive(false);
  const auto angle = [&current] { return current.transform().eulerAngles().y; };
  const int start = engine::Time::frameCount() + 1;
  const glm::vec2 from{200.0f, 480.0f};
  const glm::vec2 to{400.0f, 480.0f};
  script.Press(start, from).Drag(start + 1, start + 10, from, to).Release(start + 30, to);
  const float before = angle();
  Frames(11);
  const float dragging = stage->turnVelocity;
  EXPECT_LT(dragging, -100.0f) << "a rightward drag turns the pencil back, fast";
  EXPECT_NE(angle(), before);
  Frames(18);
  EXPECT_LT(std::abs(stage->turnVelocity), std::abs(dragging) * 0.01f)
      << "a finger held still holds the pencil";

  // Let go in the middle of a second drag, then the spring brings the speed to rest.
  const int again = engine::Time::frameCount() + 1;
  script.Press(again, to).Drag(again + 1, again + 5, to, from).Release(again + 5, from);
  Frames(6);
  const float released = stage->turnVelocity;
  ASSERT_GT(released, 100.0f);
  float speed = released;
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    EXPECT_LE(stage->turnVelocity, speed + 1e-3f) << frame;
    EXPECT_GE(stage->turnVelocity, 0.0f) << "never reverses, frame " << frame;
    speed = stage->turnVelocity;
  }
  EXPECT_LT(speed, released * 0.05f);
}
