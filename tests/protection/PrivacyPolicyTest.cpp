/*
 * Checks the consent dialog that stands between start-up and the rest of the game. Initialize
 * hides the dialog and fills in the links of its text; Show then either runs the continuation at
 * once, when a 1 is stored, or displays the dialog and waits. Agreeing stores the 1 and continues,
 * quitting does neither.
 */
#include "protection/PrivacyPolicy.h"

#include <gtest/gtest.h>

#include "ProtectionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/App.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/Data.h"

namespace protection::testing {
namespace {

class PrivacyPolicyTest : public ProtectionTest {
 protected:
  // The base class empties the store first, so each test begins without a consent.
  void SetUp() override {
    ProtectionTest::SetUp();
    dialog = &Add<PrivacyPolicy>("Privacy dialog");
    dialog->Initialize();
  }

  // Shows the dialog with a continuation that counts its runs.
  void Show() {
    dialog->Show([this] { ++continued; });
  }
  bool shown() const { return dialog->gameObject().activeSelf(); }

  PrivacyPolicy* dialog = nullptr;
  // Adds up over all Show calls of a test, so a second start-up that passes raises it to 2.
  int continued = 0;
};

TEST_F(PrivacyPolicyTest, TheFirstStartShowsTheDialogAndWaitsForTheAnswer) {
  EXPECT_FALSE(shown()) << "hidden by its Initialize";
  Show();
  EXPECT_TRUE(shown());
  EXPECT_EQ(continued, 0);
  // Asks for the key itself, since reading a value could not tell a missing answer from a stored
  // 0.
  EXPECT_FALSE(engine::PreferenceStore::HasKey("PrivacyPolicyPop"));
}

TEST_F(PrivacyPolicyTest, AgreeingIsStoredForGoodHidesTheDialogAndContinuesOnce) {
  Show();
  dialog->OnAgree();
  EXPECT_EQ(engine::PreferenceStore::GetInt("PrivacyPolicyPop", 0), 1);
  EXPECT_FALSE(shown());
  EXPECT_EQ(continued, 1);

  // The next start-up (the same process or a new one) passes without the dialog.
  dialog->Initialize();
  Show();
  EXPECT_FALSE(shown());
  EXPECT_EQ(continued, 2);
}

TEST_F(PrivacyPolicyTest, AProgressResetAsksForTheConsentAgain) {
  Show();
  dialog->OnAgree();
  // The consent lies in the same store as the progress and goes with it.
  Data::Clear();
  dialog->Initialize();
  Show();
  EXPECT_TRUE(shown());
  EXPECT_EQ(continued, 1);
}

TEST_F(PrivacyPolicyTest, OnlyAStoredOneCountsAsAgreed) {
  for (const int stored : {0, 2, -1}) {
    engine::PreferenceStore::SetInt("PrivacyPolicyPop", stored);
    Show();
    EXPECT_TRUE(shown()) << stored;
    // Hides the dialog again, so that the next round's check cannot pass on a dialog left open.
    dialog->Initialize();
  }
  EXPECT_EQ(continued, 0);
}

TEST_F(PrivacyPolicyTest, QuittingEndsTheAppWithoutStoringOrContinuing) {
  Show();
  dialog->OnQuitGame();
  EXPECT_TRUE(engine::App::quitRequested());
  EXPECT_FALSE(engine::PreferenceStore::HasKey("PrivacyPolicyPop"));
  EXPECT_EQ(continued, 0);
}

TEST_F(PrivacyPolicyTest, AStoredConsentWithoutAContinuationShowsNothing) {
  engine::PreferenceStore::SetInt("PrivacyPolicyPop", 1);
  // With the consent stored Show goes straight to the continuation, so it has to cope with an
  // empty one.
  dialog->Show(nullptr);
  EXPECT_FALSE(shown());
}

TEST_F(PrivacyPolicyTest, TheConsentTextsLinksGetThePublishersAddresses) {
  engine::Text& text =
      engine::Scene::current().CreateGameObject("Text").AddComponent<engine::Text>();
  // One placeholder appears twice, to make sure that every occurrence is replaced and not just the
  // first.
  text.text =
      "<link={privacyPolicy}>a</link> <link={serviceAgreement}>b</link> "
      "<link={privacyPolicy}>c</link>";
  dialog->_textMsg = text;
  // The run in SetUp came before the text was linked, so the filling happens here.
  dialog->Initialize();
  EXPECT_EQ(text.text, std::string("<link=") + PENCILS_PRIVACY_POLICY_URL +
                           ">a</link> <link=" + PENCILS_SERVICE_AGREEMENT_URL +
                           ">b</link> <link=" + PENCILS_PRIVACY_POLICY_URL + ">c</link>");
  // A second start-up finds nothing left to fill.
  const std::string filled = text.text;
  dialog->Initialize();
  EXPECT_EQ(text.text, filled);
}

}  // namespace
}  // namespace protection::testing
