#include "E2eFixture.h"
#include "crafting/CutStage.h"
#include "engine/ui/Toggle.h"
#include "game/Set.h"
#include "game/SetStage.h"

namespace {

class AutoplayTest : public E2eTest {};

}  // namespace

// From a fresh install, through the consent and the permission prompt, the player takes the shelf's
// first pencil, keeps its colour and carves every phase: each phase's mark lights, nothing breaks,
// and the round reaches the finish.
TEST_F(AutoplayTest, AFreshInstallPlaysAPerfectRoundThroughTheLathe) {
  Autoplay player({.rounds = 1});
  Start(Folder("fresh"), &player);
  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 240.0));
  const Pencil* carved = BasicBehaviour::pencil.Get();
  ASSERT_NE(carved, nullptr);
  EXPECT_FALSE(carved->broken);
  EXPECT_EQ(carved->gameObject().name(),
            game().sets1[0].Get()->pencils[0].Get()->gameObject().name())
      << "the first pencil of the first set";
  const CutStage& lathe = *game().cutStage.Get();
  ASSERT_EQ(lathe.index, static_cast<int>(carved->cutters.size())) << "every phase was carved";
  for (std::size_t i = 0; i < carved->cutters.size() && i < lathe.phases.size(); ++i) {
    EXPECT_TRUE(lathe.phases[i].Get()->isOn()) << "phase " << i;
  }
  EXPECT_EQ(game().stage, Stage::Finish);
  // On the way the player agreed to the privacy policy, let the phone-state request be asked and
  // was taken through the anti-addiction check as the signed-in adult the plugin answers for.
  EXPECT_EQ(engine::PreferenceStore::GetInt("PrivacyPolicyPop"), 1);
  EXPECT_EQ(engine::PreferenceStore::GetInt("WAS_REQUESTED_READ_PHONE_STATE"), 1);
  EXPECT_TRUE(engine::PreferenceStore::HasKey("AntiaddicDateTime"));
}

// After a round the player resets the progress from the settings: the start-up runs again from
// the privacy consent, and the progress is that of a fresh install.
TEST_F(AutoplayTest, AResetFromTheSettingsStartsAgainFromTheConsent) {
  Autoplay player({.rounds = 1, .resetAtEnd = true});
  Start(Folder("reset"), &player);
  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 300.0));
  EXPECT_EQ(player.resets(), 1);
  EXPECT_EQ(player.answered("Privacy agree"), 2) << "asked again after the reset";
  EXPECT_EQ(engine::PreferenceStore::GetInt("PrivacyPolicyPop"), 1);
  EXPECT_EQ(Data::money(), 1000);
  EXPECT_EQ(game().stage, Stage::Set);
  EXPECT_EQ(BasicBehaviour::pencil.Get(), nullptr) << "the pencil of the round is gone";
}
