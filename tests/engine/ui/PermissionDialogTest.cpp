#include "engine/ui/PermissionDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "UiFixture.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

constexpr std::string_view kPhone = "READ_PHONE_STATE";

// The installed dialog asks, the scripted pointer answers through the UI's routing, and the
// preference store in a folder of the test's own keeps what the system would remember.
class PermissionDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = Files::DataFolder() / (std::string("PermissionDialogTest.") + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    PreferenceStore::Open(folder_ / PreferenceStore::kFileName);
    // The system's answers outlive the store and every earlier case of this process.
    RuntimePermissions::SetState(kPhone, PermissionState::NotRequested);
    previous_ = PermissionDialog::Install();
    RunTo(1);
  }
  void TearDown() override {
    UiTest::TearDown();
    RuntimePermissions::SetPrompt(previous_);
    PreferenceStore::Close();
  }

  void Request() {
    RuntimePermissions::Request(
        kPhone, [this](std::string_view, bool granted) { replies.push_back(granted); });
  }

  // The one dialog open in the scene, if any.
  static PermissionDialog* Dialog() {
    GameObject* root = GameObject::Find("PermissionDialog");
    return root != nullptr ? root->GetComponent<PermissionDialog>() : nullptr;
  }

  // The middle of a control, in screen pixels.
  static glm::vec2 ScreenCenter(const Button& button) {
    const UiFrame frame = RectTransform::FrameOf(button.transform());
    const glm::vec4 canvasPoint = frame.toCanvas * glm::vec4(frame.rect.center(), 0.0f, 1.0f);
    return Screen({canvasPoint.x, canvasPoint.y});
  }

  // Taps the button on the next frame and runs until the dialog has had its end of frame.
  void Tap(const Button& button) {
    const int frame = frameCount + 1;
    script.Tap(frame, ScreenCenter(button));
    RunTo(frame + 1);
  }

  std::vector<bool> replies;

 private:
  std::filesystem::path folder_;
  RuntimePermissions::Prompt previous_;
};

TEST_F(PermissionDialogTest, AFirstRequestAsksWithAllowAndDenyAndAllowGrants) {
  Request();
  PermissionDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->permission(), kPhone);
  ASSERT_NE(dialog->allowButton(), nullptr);
  ASSERT_NE(dialog->denyButton(), nullptr);
  EXPECT_EQ(dialog->denyAndDontAskAgainButton(), nullptr);
  const Text* question = GameObject::Find("Question")->GetComponent<Text>();
  EXPECT_EQ(question->text, "Allow this app to make and manage phone calls?");
  EXPECT_TRUE(replies.empty());

  Tap(*dialog->allowButton());
  EXPECT_EQ(replies, std::vector<bool>{true});
  EXPECT_EQ(RuntimePermissions::state(kPhone), PermissionState::Granted);
  EXPECT_EQ(Dialog(), nullptr);
}

struct AfterDenial {
  PermissionAnswer pressed;
  PermissionState stored;
  bool granted;
};

class PermissionDialogAfterDenial : public PermissionDialogTest,
                                    public ::testing::WithParamInterface<AfterDenial> {};

TEST_P(PermissionDialogAfterDenial, OffersDontAskAgainAndStoresTheButtonPressed) {
  RuntimePermissions::SetState(kPhone, PermissionState::Denied);
  Request();
  PermissionDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->denyAndDontAskAgainButton(), nullptr);
  const Button* pressed = GetParam().pressed == PermissionAnswer::Allow ? dialog->allowButton()
                          : GetParam().pressed == PermissionAnswer::Deny
                              ? dialog->denyButton()
                              : dialog->denyAndDontAskAgainButton();
  Tap(*pressed);
  EXPECT_EQ(replies, std::vector<bool>{GetParam().granted});
  EXPECT_EQ(RuntimePermissions::state(kPhone), GetParam().stored);
  EXPECT_EQ(Dialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PermissionDialogAfterDenial,
    ::testing::Values(AfterDenial{PermissionAnswer::Allow, PermissionState::Granted, true},
                      AfterDenial{PermissionAnswer::Deny, PermissionState::Denied, false},
                      AfterDenial{PermissionAnswer::DenyAndDontAskAgain,
                                  PermissionState::DeniedDontAskAgain, false}));

// The dialog is modal: a game button under it never hears the press, and takes presses again
// once the dialog has closed.
TEST_F(PermissionDialogTest, KeepsPressesFromTheGameBehindItWhileOpen) {
  Request();
  PermissionDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  const glm::vec2 allow = ScreenCenter(*dialog->allowButton());
  GameObject& behind = AddElement("GameButton", allow / kScale, {400.0f, 400.0f});
  behind.AddComponent<Image>();
  int gameClicks = 0;
  behind.AddComponent<Button>().onClick.AddListener([&] { ++gameClicks; });

  Tap(*dialog->denyButton());
  EXPECT_EQ(replies, std::vector<bool>{false});
  EXPECT_EQ(gameClicks, 0);

  script.Tap(frameCount + 1, allow);
  RunTo(frameCount + 2);
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(replies, std::vector<bool>{false});
  EXPECT_EQ(RuntimePermissions::state(kPhone), PermissionState::Denied);
}

// Two presses can land before the dialog closes at the end of the frame; the first one counts.
TEST_F(PermissionDialogTest, OnlyTheFirstAnswerCounts) {
  Request();
  PermissionDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  dialog->Choose(PermissionAnswer::Deny);
  dialog->Choose(PermissionAnswer::Allow);
  RunTo(frameCount + 1);
  EXPECT_EQ(replies, std::vector<bool>{false});
  EXPECT_EQ(RuntimePermissions::state(kPhone), PermissionState::Denied);
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(PermissionDialogTest, ADialogTornDownUnansweredDenies) {
  Request();
  ASSERT_NE(Dialog(), nullptr);
  Destroy(Dialog()->gameObject());
  RunTo(frameCount + 1);
  EXPECT_EQ(replies, std::vector<bool>{false});
  EXPECT_EQ(RuntimePermissions::state(kPhone), PermissionState::Denied);
}

TEST(PermissionDialogQuestion, NamesKnownPermissionsInWordsAndOthersAsTheyAre) {
  EXPECT_EQ(PermissionDialog::Question("android.permission.CAMERA"),
            "Allow this app to take pictures and record video?");
  EXPECT_EQ(PermissionDialog::Question("CAMERA"),
            "Allow this app to take pictures and record video?");
  EXPECT_EQ(PermissionDialog::Question("com.example.BLUETOOTH_SCAN"),
            "Allow this app to com.example.BLUETOOTH_SCAN?");
}

}  // namespace
}  // namespace engine::testing
