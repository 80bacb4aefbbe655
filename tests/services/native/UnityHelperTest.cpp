/*
 * Feeds the plugin's messages to a receiver and checks the event raised, the value passed and the
 * line logged. Two tables tie message names to their events, one for messages whose text must be a
 * boolean and one for messages whose text is handed on untouched, and the tests loop over them.
 * The events are static and shared by all receivers, so handlers added in a loop are cleared
 * before the next message is tried. The message that sets the debug switch stands outside the
 * tables because it changes the logger instead of raising an event.
 */
#include "services/native/UnityHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MessageQueue.h"
#include "engine/core/Scene.h"
#include "services/ServicesFixture.h"
#include "services/native/TavroLogger.h"

namespace services::testing {
namespace {

// Ties a message name to the static event it raises. Holding a pointer to the event lets a loop
// add and clear handlers on the real one.
struct BooleanMessage {
  const char* method;
  MulticastEvent<bool>* event;
  int dashes;  // before the method name in its debug line
};

struct StringMessage {
  const char* method;
  MulticastEvent<const std::string&>* event;
  int dashes;
};

// The names are matched as exact strings, so spellings such as Finshed, and the mix of CallBack
// and Callback, have to stay as they are. The number of dashes differs between messages and is
// compared exactly.
const std::vector<BooleanMessage> kBooleanMessages = {
    {"Unity_BannerClickFinshedAdsCallBack", &UnityHelper::AdBannerClickFinshed, 10},
    {"Unity_InterstitialFinishedAdsCallBack", &UnityHelper::AdInterstitialFinished, 10},
    {"Unity_RewardVideoFinishedAdsCallBack", &UnityHelper::AdRewardVideoFinished, 14},
    {"Unity_RewardVideoCloseFinishedAdsCallBack", &UnityHelper::AdRewardVideoCloseFinished, 14},
    {"Unity_PurchaseInitializedCallBack", &UnityHelper::UnityPurchaseInitialized, 13},
    {"Unity_SocialNetworkingSignInCallBack", &UnityHelper::UnitySocialInitialized, 13},
    {"Unity_PermissionsRequestCallback", &UnityHelper::UnityPermissionsRequestFinished, 13},
};

const std::vector<StringMessage> kStringMessages = {
    {"Unity_PurchaseSucceededCallBack", &UnityHelper::UnityPurchaseSucceeded, 13},
    {"Unity_PurchaseFailedCallBack", &UnityHelper::UnityPurchaseFailed, 13},
    {"Unity_PurchaseConvertCallBack", &UnityHelper::UnityPurchaseConvertFinished, 13},
    {"Unity_PurchasePayDtailSuccededCallback", &UnityHelper::UnityPurchasePayDtailSucceded, 13},
    {"Unity_AuthenticatedCallBack", &UnityHelper::UnitySocialAuthenticatedFinished, 13},
};

struct BooleanText {
  std::string text;
  std::optional<bool> value;  // nullopt: not a boolean
};

// Letter case is ignored and white space around the word is dropped, including \v and \f; what is
// left must be exactly true or false. So "true false", "1" and quoted text are refused, while
// 100,000 spaces before "true" are accepted. The explicit length 5 keeps the zero byte after
// "true", which does not count as white space and makes the text unreadable.
const std::vector<BooleanText> kBooleanTexts = {
    {"true", true},
    {"false", false},
    {"TRUE", true},
    {"False", false},
    {"tRuE", true},
    {"  true", true},
    {"false \t\r\n", false},
    {" \v\fFALSE\f ", false},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"1", std::nullopt},
    {"yes", std::nullopt},
    {"tru", std::nullopt},
    {"truee", std::nullopt},
    {"true false", std::nullopt},
    {"\"true\"", std::nullopt},
    {std::string("true\0", 5), std::nullopt},
    {"\xEF\xBC\xB4rue", std::nullopt},  // a full-width T
    {"\xFF\xFEtrue", std::nullopt},
    {std::string(100000, 't'), std::nullopt},
    {std::string(100000, ' ') + "true", true},
};

class UnityHelperTest : public ServicesTest {
 protected:
  // The object bears the name that messages are addressed to, which the test sending by name
  // relies on; the others call the receiver directly.
  void SetUp() override {
    ServicesTest::SetUp();
    helper = &engine::Scene::current()
                  .CreateGameObject(std::string(UnityHelper::kObjectName))
                  .AddComponent<UnityHelper>();
  }

  UnityHelper* helper = nullptr;
};

TEST_F(UnityHelperTest, BooleanMessagesRaiseTheirEventOnlyForABooleanText) {
  for (const BooleanMessage& message : kBooleanMessages) {
    std::vector<bool> raised;
    // The handler refers to a vector that lives for this pass only, while the event is static, so
    // the handler has to be cleared before the pass ends.
    message.event->Add([&](bool value) { raised.push_back(value); });
    for (const BooleanText& text : kBooleanTexts) {
      // Cut to 20 bytes so that the texts of 100,000 characters do not flood a failure report.
      SCOPED_TRACE(std::string(message.method) + " with \"" + text.text.substr(0, 20) + "\"");
      raised.clear();
      LogCapture log;
      // The result says that the message was known, not that its text could be read: it is true
      // for unreadable texts as well.
      EXPECT_TRUE(helper->ReceiveMessage(message.method, text.text));
      if (text.value) {
        EXPECT_EQ(raised, std::vector<bool>{*text.value});
        EXPECT_TRUE(log.lines().empty());
      } else {
        EXPECT_TRUE(raised.empty());
        // The debug switch is off here, as the empty log for readable texts shows, yet the parse
        // error is still written.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.levels()[0], engine::LogLevel::Error);
        EXPECT_NE(log.lines()[0].find(message.method), std::string::npos);
        EXPECT_LT(log.lines()[0].size(), 200u) << "the text is quoted short";
      }
    }
    message.event->Clear();
  }
}

TEST_F(UnityHelperTest, StringMessagesPassTheirTextUnchanged) {
  // Covers what a careless copy would alter: outer spaces, bytes that are not valid UTF-8, a zero
  // byte in the middle (kept by the explicit length 3) and a very long text.
  const std::vector<std::string> texts = {"", "  sku_01 , 0.99 ", "\xFF\xFE\x80",
                                          std::string("a\0b", 3), std::string(100000, 'x')};
  for (const StringMessage& message : kStringMessages) {
    std::vector<std::string> raised;
    message.event->Add([&](const std::string& text) { raised.push_back(text); });
    for (const std::string& text : texts) {
      helper->ReceiveMessage(message.method, text);
    }
    EXPECT_EQ(raised, texts) << message.method;
    message.event->Clear();
  }
}

TEST_F(UnityHelperTest, EachMessageWritesItsDebugLineBeforeParsing) {
  TavroLogger::SetDebug(true);
  // An unreadable boolean adds an error after the debug line, making two lines instead of one. The
  // debug line shows the text as received: " True" keeps its leading space.
  const auto expectLine = [&](const char* method, int dashes, const std::string& text,
                              bool parseError) {
    LogCapture log;
    helper->ReceiveMessage(method, text);
    ASSERT_EQ(log.lines().size(), parseError ? 2u : 1u) << method;
    EXPECT_EQ(log.lines()[0],
              std::string(TavroLogger::TAG) + std::string(dashes, '-') + method + "():" + text);
    // The debug line itself is written at the error level, even when the text is readable.
    EXPECT_EQ(log.levels()[0], engine::LogLevel::Error);
  };
  for (const BooleanMessage& message : kBooleanMessages) {
    expectLine(message.method, message.dashes, " True", false);
    expectLine(message.method, message.dashes, "maybe", true);
  }
  for (const StringMessage& message : kStringMessages) {
    expectLine(message.method, message.dashes, "id,1", false);
  }
}

// Holds only while no handler is left on these static events by another test.
TEST_F(UnityHelperTest, WithoutHandlersAMessageOnlyWritesItsDebugLine) {
  TavroLogger::SetDebug(true);
  for (const BooleanMessage& message : kBooleanMessages) {
    LogCapture log;
    helper->ReceiveMessage(message.method, "true");
    EXPECT_EQ(log.lines().size(), 1u) << message.method;
  }
}

TEST_F(UnityHelperTest, TheDebugSwitchFollowsItsBooleanTextAndWritesNoLine) {
  LogCapture log;
  helper->ReceiveMessage("Unity_SetDebugCallBack", "TRUE");
  EXPECT_TRUE(TavroLogger::GetDebug());
  helper->ReceiveMessage("Unity_SetDebugCallBack", "  false  ");
  EXPECT_FALSE(TavroLogger::GetDebug());
  EXPECT_TRUE(log.lines().empty());

  // Turned on first so that refusing "off" can be told apart from reading it as false. The single
  // line expected is the parse error: even with the switch on, this message has no debug line.
  TavroLogger::SetDebug(true);
  helper->ReceiveMessage("Unity_SetDebugCallBack", "off");
  EXPECT_TRUE(TavroLogger::GetDebug());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.levels()[0], engine::LogLevel::Error);
}

TEST_F(UnityHelperTest, MessagesByNameReachItBetweenFrames) {
  std::vector<bool> raised;
  UnityHelper::AdInterstitialFinished.Add([&](bool value) { raised.push_back(value); });
  engine::SendMessage(UnityHelper::kObjectName, "Unity_InterstitialFinishedAdsCallBack", "true");
  // Sending by name only queues the message; the receiver gets it during the next step.
  EXPECT_TRUE(raised.empty());
  driver.Step();
  EXPECT_EQ(raised, std::vector<bool>{true});
}

TEST_F(UnityHelperTest, ACopyReceivesTheSameMessages) {
  // The copy is a component of its own but raises the same static events, so a handler added
  // through the class hears it, and just once.
  auto& copy = engine::Instantiate(*helper);
  std::vector<bool> raised;
  UnityHelper::UnitySocialInitialized.Add([&](bool value) { raised.push_back(value); });
  copy.ReceiveMessage("Unity_SocialNetworkingSignInCallBack", "false");
  EXPECT_EQ(raised, std::vector<bool>{false});
}

}  // namespace
}  // namespace services::testing
