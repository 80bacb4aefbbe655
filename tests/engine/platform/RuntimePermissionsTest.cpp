/*
 * Checks how permission answers are asked for, remembered and read back. The fixture installs a
 * prompt that records the question and holds its answer callback, so a test decides when and how
 * the user replies: Request opens the question, Answer closes it, and the outcome lands in
 * granted_. The answers live in a file in the data folder, apart from the preference store, and
 * Relaunch makes them be read from there again. The prompt, the data folder and the preference
 * store are shared by the whole process, so TearDown puts them back or closes them.
 */
#include "engine/platform/RuntimePermissions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {
namespace {

constexpr std::string_view kPhone = "READ_PHONE_STATE";

// The prompt keeps the question open until the test answers it, as a dialog would.
class RuntimePermissionsTest : public test::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    Files::SetDataFolder(folder());
    PreferenceStore::Open(folder() / PreferenceStore::kFileName);
    // SetPrompt returns the prompt it replaces, which TearDown installs again. The lambda refers
    // to this fixture, so it must not stay installed after the test.
    previous_ = RuntimePermissions::SetPrompt(
        [this](std::string_view permission, RuntimePermissions::Answer answer) {
          asked_.emplace_back(permission);
          answer_ = std::move(answer);
        });
  }
  void TearDown() override {
    RuntimePermissions::SetPrompt(previous_);
    PreferenceStore::Close();
    Files::SetDataFolder({});
    PlatformFixture::TearDown();
  }

  // What a new launch sees: the answers read again from the data folder.
  void Relaunch() {
    // The state call between the two folder changes matters: it makes the permissions look at the
    // other folder, so that the answers of the first one have to be loaded anew after switching
    // back.
    Files::SetDataFolder(folder() / "another launch");
    RuntimePermissions::state(kPhone);
    Files::SetDataFolder(folder());
  }

  // Requests the phone permission; the reply, once it comes, lands in `granted`.
  void Request() {
    // Clears the reply of an earlier request, so an empty granted_ means that this one has not
    // been answered yet.
    granted_.reset();
    RuntimePermissions::Request(kPhone, [this](std::string_view permission, bool granted) {
      EXPECT_EQ(permission, kPhone);
      granted_ = granted;
    });
  }

  void Answer(PermissionAnswer answer) {
    ASSERT_TRUE(answer_) << "no question is open";
    // The stored callback is taken out before it is called, so one question gets one answer, and a
    // new question opened during the call is not wiped out.
    std::exchange(answer_, {})(answer);
  }

  std::vector<std::string> asked_;
  std::optional<bool> granted_;

 private:
  RuntimePermissions::Answer answer_;
  RuntimePermissions::Prompt previous_;
};

TEST_F(RuntimePermissionsTest, AFreshPermissionIsNotGrantedAndWouldBeAsked) {
  EXPECT_EQ(RuntimePermissions::state(kPhone), PermissionState::NotRequested);
  EXPECT_FALSE(RuntimePermissions::IsGranted(kPhone));
  EXPECT_TRUE(RuntimePermissions::ShouldShowRequestRationale(kPhone));
}

TEST_F(RuntimePermissionsTest, TheCallbackWaitsForTheAnswerAndAllowingIsRemembered) {
  Request();
  EXPECT_EQ(asked_.size(), 1u);
  // An empty optional, unlike false, shows that the callback has not run at all while the question
  // is open.
  EXPECT_FALSE(granted_.has_value());
  Answer(PermissionAnswer::Allow);
  EXPECT_EQ(granted_, true);
  EXPECT_TRUE(RuntimePermissions::IsGranted(kPhone));
  EXPECT_FALSE(RuntimePermissions::ShouldShowRequestRationale(kPhone));

  // Granted: answered at once, nobody asked, and the state outlives a restart.
  Relaunch();
  Request();
  EXPECT_EQ(granted_, true);
  // The count is still 1 from the first request, so the second was answered from the remembered
  // state.
  EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(RuntimePermissionsTest, APlainDenialAsksAgainNextTime) {
  Request();
  Answer(PermissionAnswer::Deny);
  EXPECT_EQ(granted_, false);
  EXPECT_EQ(RuntimePermissions::state(kPhone), PermissionState::Denied);
  EXPECT_TRUE(RuntimePermissions::ShouldShowRequestRationale(kPhone));

  Request();
  // A plain denial does not settle the matter, so the second request reaches the prompt and the
  // count goes from 1 to 2.
  EXPECT_EQ(asked_.size(), 2u);
  Answer(PermissionAnswer::Allow);
  EXPECT_EQ(granted_, true);
}

TEST_F(RuntimePermissionsTest, DenyAndDontAskAgainRefusesLaterRequestsWithoutAsking) {
  Request();
  Answer(PermissionAnswer::DenyAndDontAskAgain);
  EXPECT_EQ(granted_, false);
  EXPECT_FALSE(RuntimePermissions::ShouldShowRequestRationale(kPhone));

  Request();
  // Request cleared granted_, so this false comes from the second request, which was refused
  // without a prompt.
  EXPECT_EQ(granted_, false);
  EXPECT_EQ(asked_.size(), 1u);

  // Only the settings page can change it now.
  bool pageOpened = false;
  // Stands in for the settings page, with the user granting the permission there; the page it
  // replaces is put back right after use.
  auto oldPage = RuntimePermissions::SetSettingsPage([&] {
    pageOpened = true;
    RuntimePermissions::SetState(kPhone, PermissionState::Granted);
  });
  RuntimePermissions::OpenAppSettings();
  RuntimePermissions::SetSettingsPage(oldPage);
  EXPECT_TRUE(pageOpened);
  EXPECT_TRUE(RuntimePermissions::IsGranted(kPhone));
}

TEST_F(RuntimePermissionsTest, PermissionsAreIndependentAndASecondAnswerIsIgnored) {
  RuntimePermissions::Answer kept;
  RuntimePermissions::SetPrompt(
      [&](std::string_view, RuntimePermissions::Answer answer) { kept = std::move(answer); });
  int calls = 0;
  RuntimePermissions::Request("ACCESS_COARSE_LOCATION", [&](std::string_view, bool) { ++calls; });
  // Both objects answer the same question. The copy is made before the first call, so the second
  // answer must be recognised by state they share.
  RuntimePermissions::Answer copy = kept;
  kept(PermissionAnswer::Allow);
  // Taking this answer would run the callback twice and turn the grant into a denial; it is
  // dropped and logged instead.
  copy(PermissionAnswer::Deny);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(RuntimePermissions::IsGranted("ACCESS_COARSE_LOCATION"));
  EXPECT_FALSE(RuntimePermissions::IsGranted(kPhone));
  EXPECT_TRUE(Logged("answered twice"));
}

TEST_F(RuntimePermissionsTest, WithoutAPromptTheDesktopAllows) {
  RuntimePermissions::SetPrompt({});
  Request();
  EXPECT_EQ(granted_, true);
  EXPECT_TRUE(RuntimePermissions::IsGranted(kPhone));
}

TEST_F(RuntimePermissionsTest, AnswersSurviveTheGameWipingItsPreferenceStore) {
  RuntimePermissions::SetState(kPhone, PermissionState::Granted);
  RuntimePermissions::SetState("CAMERA", PermissionState::DeniedDontAskAgain);
  PreferenceStore::DeleteAll();  // what the game's progress reset does
  Relaunch();
  EXPECT_TRUE(RuntimePermissions::IsGranted(kPhone));
  EXPECT_EQ(RuntimePermissions::state("CAMERA"), PermissionState::DeniedDontAskAgain);

  // Going back to NotRequested has to be stored too, or the relaunch would bring the old grant
  // back. The camera's answer must not change with it.
  RuntimePermissions::SetState(kPhone, PermissionState::NotRequested);
  Relaunch();
  EXPECT_EQ(RuntimePermissions::state(kPhone), PermissionState::NotRequested);
  EXPECT_EQ(RuntimePermissions::state("CAMERA"), PermissionState::DeniedDontAskAgain);
}

TEST_F(RuntimePermissionsTest, ADamagedFileReadsAsNothingAskedAndIsLogged) {
  // The file does have a line for the phone permission, yet that permission must read as
  // NotRequested.
  constexpr std::string_view kDamaged = "READ_PHONE_STATE 1\nCAMERA granted\n";
  ASSERT_TRUE(Files::WriteAllBytes(
      folder() / RuntimePermissions::kFileName,
      {reinterpret_cast<const std::uint8_t*>(kDamaged.data()), kDamaged.size()}));
  EXPECT_EQ(RuntimePermissions::state(kPhone), PermissionState::NotRequested);
  EXPECT_TRUE(Logged("damaged"));
}

}  // namespace
}  // namespace engine
