/*
 * Drives the phone-state permission prompt from Show to its continuation. Three things steer the
 * outcome: the system's permission state, the stored mark that a request was made, and the
 * player's answer. A grant passes at once; otherwise the panel opens, and Agree either asks the
 * system or, when the mark is there and the system will no longer ask, opens the settings. The
 * tests work in the order Initialize, Show, Agree, Answer, then compare the fixture's lists of
 * plugin calls and questions with the count of continuations.
 */
#include "protection/RuntimePermissions.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ProtectionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RuntimePermissions.h"
#include "support/LogCapture.h"

namespace protection::testing {
namespace {

using engine::PermissionAnswer;
using engine::PermissionState;

class RuntimePermissionsTest : public ProtectionTest {
 protected:
  void SetUp() override {
    ProtectionTest::SetUp();
    prompt = &Add<RuntimePermissions>("Permission prompt");
    prompt->Initialize();
  }

  void Show() {
    prompt->Show([this] { ++continued; });
  }
  bool shown() const { return prompt->gameObject().activeSelf(); }
  // The default of 0 makes an absent key read as not recorded, so the helper also works before the
  // first request.
  static bool recorded() {
    return engine::PreferenceStore::GetInt("WAS_REQUESTED_READ_PHONE_STATE", 0) == 1;
  }

  RuntimePermissions* prompt = nullptr;
  int continued = 0;
};

TEST_F(RuntimePermissionsTest, AGrantedPermissionPassesWithoutThePanelAndTellsThePluginTrue) {
  engine::RuntimePermissions::SetState(kReadPhone, PermissionState::Granted);
  // The panel is switched on first, so the check below shows that Show hides it and cannot pass
  // just because it started hidden.
  prompt->gameObject().SetActive(true);
  Show();
  EXPECT_FALSE(shown());
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_PermissionsAllow(True)"});
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(questions.empty());
}

// The player's answer to the system's question on the first request, and what follows.
struct AnswerCase {
  std::string name;
  PermissionAnswer answer;
  std::string told;  // the plugin's call
  std::string logged;

  friend void PrintTo(const AnswerCase& tested, std::ostream* out) { *out << tested.name; }
};

class FirstRequestTest : public RuntimePermissionsTest,
                         public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(FirstRequestTest, TheButtonAsksTheSystemAndEveryAnswerContinues) {
  Show();
  ASSERT_TRUE(shown()) << "the permission is missing";
  EXPECT_TRUE(plugin.calls.empty());
  EXPECT_FALSE(prompt->CheckReadPhone());

  prompt->Agree();
  EXPECT_FALSE(shown()) << "the panel goes before the system's question";
  EXPECT_EQ(questions, std::vector<std::string>{"READ_PHONE_STATE"});
  EXPECT_TRUE(recorded()) << "recorded before the system is asked";
  EXPECT_EQ(continued, 0) << "not before the answer";

  // The capture starts after Agree, so the lines compared below belong to the answer.
  LogCapture log;
  Answer(GetParam().answer);
  EXPECT_EQ(plugin.calls, std::vector<std::string>{GetParam().told});
  EXPECT_EQ(continued, 1);
  // Fatal on a mismatch, because front() on the next line needs the one expected line to exist.
  ASSERT_EQ(log.lines(), std::vector<std::string>{GetParam().logged});
  EXPECT_EQ(log.levels().front(), engine::LogLevel::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FirstRequestTest,
    ::testing::Values(AnswerCase{"Allowed", PermissionAnswer::Allow,
                                 "Android_PermissionsAllow(True)", "====== CheckPermissions True"},
                      AnswerCase{"Denied", PermissionAnswer::Deny,
                                 "Android_PermissionsAllow(False)",
                                 "====== CheckPermissions False"},
                      AnswerCase{"DeniedForGood", PermissionAnswer::DenyAndDontAskAgain,
                                 "Android_PermissionsAllow(False)",
                                 "====== CheckPermissions False"}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(RuntimePermissionsTest, ADenialOnceIsAskedAgainAtTheNextStart) {
  Show();
  prompt->Agree();
  Answer(PermissionAnswer::Deny);

  // Initializing the same component again stands for the next start. The stored mark, the
  // questions and the continuation count carry over, which is why the totals below are 2: one from
  // the denial, one from the grant.
  prompt->Initialize();
  Show();
  EXPECT_TRUE(shown());
  EXPECT_FALSE(prompt->CheckReadPhone()) << "the system would still ask";
  prompt->Agree();
  EXPECT_EQ(questions.size(), 2u);
  Answer(PermissionAnswer::Allow);
  EXPECT_EQ(plugin.calls.back(), "Android_PermissionsAllow(True)");
  EXPECT_EQ(continued, 2);
}

TEST_F(RuntimePermissionsTest, OnceTheSystemWillNoLongerAskTheButtonOpensTheSettingsAndStops) {
  Show();
  prompt->Agree();
  Answer(PermissionAnswer::DenyAndDontAskAgain);
  // Dropping the first start's call leaves the list below to the second start alone.
  plugin.calls.clear();

  prompt->Initialize();
  Show();
  ASSERT_TRUE(shown());
  // True needs both the mark and a system that will no longer ask. A mark after a plain denial
  // gives false, and so does a final denial without the mark, as the neighbouring tests show.
  EXPECT_TRUE(prompt->CheckReadPhone());
  prompt->Agree();
  EXPECT_FALSE(shown());
  EXPECT_EQ(settingsOpened, 1);
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_PermissionsAllow(False)"});
  EXPECT_EQ(questions.size(), 1u) << "the system is not asked again";
  EXPECT_EQ(continued, 1) << "only the first start-up continued";
}

TEST_F(RuntimePermissionsTest, WithoutTheRecordOfAnEarlierRequestTheSystemAnswersForItself) {
  // A progress reset deletes the record while the system keeps the player's "don't ask again":
  // the request is made and the system refuses it without a question.
  engine::RuntimePermissions::SetState(kReadPhone, PermissionState::DeniedDontAskAgain);
  Show();
  EXPECT_FALSE(prompt->CheckReadPhone());
  prompt->Agree();
  // No Answer call is needed here: the refusal arrives by itself, so the plugin is told False and
  // the game continues within Agree.
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(settingsOpened, 0);
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_PermissionsAllow(False)"});
  EXPECT_EQ(continued, 1);
}

TEST_F(RuntimePermissionsTest, AnAnswerAfterThePromptIsGoneTellsNoOne) {
  Show();
  prompt->Agree();
  engine::Destroy(prompt->gameObject());
  // A frame is stepped so that the destruction has been carried out before the answer comes in.
  driver.Step();
  Answer(PermissionAnswer::Allow);
  EXPECT_TRUE(plugin.calls.empty());
  EXPECT_EQ(continued, 0);
}

}  // namespace
}  // namespace protection::testing
