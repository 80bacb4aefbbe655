#include <gtest/gtest.h>

#include <optional>

#include "AdFixture.h"
#include "content/ContentFolder.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Data.h"
#include "game/Game.h"
#include "progression/Ad.h"
#include "progression/AdButton.h"
#include "progression/PencilStage.h"

namespace progression::testing {
namespace {

// The shipped content assembled into a scene with the desktop stand-in behind the ad service.
class AdSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
    standIn.emplace();
    content = ContentLoader::Load(AssetsFolder());
    scene = SceneAssembler::Build(content);
    driver.Step();
  }
  void TearDown() override {
    engine::Loop::Reset();
    standIn.reset();
    engine::Log::SetEnabled(true);
    Data::Clear();
  }

  void StepUntil(double seconds) {
    // The margin of 1e-6 absorbs rounding in the summed 0.02 s steps, which could otherwise cost
    // one step too many.
    while (engine::Time::unscaledTimeAsDouble() + 1e-6 < seconds) {
      driver.Step();
    }
  }

  std::optional<StandInAds> standIn;
  LoadedContent content;
  engine::HeadlessDriver driver{0.02};
  GameScene scene;
};

TEST_F(AdSceneTest, ThePolicyAndTheMoneyOfferAreLinkedAndTheOfferPaysAfterItsVideo) {
  const Ad* policy = engine::FindObjectOfType<Ad>();
  ASSERT_NE(policy, nullptr);
  EXPECT_EQ(policy->interstitialLevel(), content.definitions.scene.interstitialLevel1);
  ASSERT_TRUE(policy->closeAd);
  EXPECT_FALSE(policy->closeAd.Get()->gameObject().activeSelf());

  Game& game = *scene.game.Get();
  PencilStage& colours = *game.pencilStage.Get();
  AdButton& offer = *colours.moneyButton.Get();
  EXPECT_TRUE(offer.button && offer.icon && offer.loading);
  EXPECT_EQ(offer.control.Get(), &colours);

  game.Next();  // the shelf's Play: the pencil stage
  StepUntil(kRewardedReady + 0.3);
  // As the stage shows it before a colour the player cannot afford.
  offer.gameObject().SetActive(true);
  EXPECT_NE(standIn->plugin().ads().banner(), nullptr);
  // No step runs after the offer is shown, so it must be pressable as soon as it appears.
  ASSERT_TRUE(offer.button.Get()->interactable);
  // A press while the owning stage is disabled does nothing, so this must hold before the click.
  ASSERT_TRUE(colours.enabled());
  const int before = Data::money();
  offer.button.Get()->onClick.Invoke();
  ASSERT_NE(standIn->overlay(), nullptr);
  EXPECT_FALSE(colours.enabled());
  // The policy pays about 0.25 s after the 5 s video ends, which falls within the first 5.5 s.
  driver.StepSeconds(5.5 + 1.5);  // the video, then the money's flight
  EXPECT_EQ(Data::money(), before + PencilStage::moneyReward);
  EXPECT_TRUE(colours.enabled());
}

}  // namespace
}  // namespace progression::testing
