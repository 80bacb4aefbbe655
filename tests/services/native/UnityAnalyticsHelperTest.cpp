/*
 * Checks how analytics calls become plugin calls and log lines. The rules for joining event
 * parameters are tested directly on EventParameters, for string values and for values of mixed
 * kinds. A table then runs the operations one by one against a fake plugin and compares the
 * recorded call and the logged line, which differ in how much of the parameters they show. The
 * last test shows that an error from the Java bridge passes through the helper to its caller.
 */
#include "services/native/UnityAnalyticsHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/ServicesFixture.h"
#include "services/native/TavroLogger.h"

namespace services::testing {
namespace {

using Strings = UnityAnalyticsHelper::StringParameters;
using Objects = UnityAnalyticsHelper::ObjectParameters;

// A comma joins a key to its value and '>' joins the entries, both left as they are when they
// occur inside a key or value: {"a", "x>y"} and {"b,c", ""} become "a,x>y>b,c,". An empty list
// gives the fixed text "key,event", and an entry without a value keeps its comma, as in "level,".
TEST(EventParameters, JoinsEntriesInTheCallersOrderWithoutEscaping) {
  const struct {
    Strings parameters;
    std::string expected;
  } cases[] = {
      {{}, "key,event"},
      {{{"level", std::nullopt}}, "level,"},
      {{{"level", "12"}}, "level,12"},
      {{{"zeta", "1"}, {"alpha", "2"}}, "zeta,1>alpha,2"},
      {{{"a", "x>y"}, {"b,c", ""}}, "a,x>y>b,c,"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnityAnalyticsHelper::EventParameters(c.parameters), c.expected);
  }
}

// Booleans are written True and False with a capital, an entry holding nothing becomes an empty
// text, and doubles take a short form: 0.1 stays 0.1 while 1e21 becomes 1e+21.
TEST(EventParameters, ValuesOfAnyKindGoAsTheirText) {
  const Objects parameters = {{"none", std::monostate{}},  {"yes", true},  {"no", false},
                              {"count", std::int64_t{-5}}, {"ratio", 0.1}, {"big", 1e21},
                              {"name", std::string("pen")}};
  EXPECT_EQ(UnityAnalyticsHelper::EventParameters(parameters),
            "none,>yes,True>no,False>count,-5>ratio,0.1>big,1e+21>name,pen");
  // The typed empty list selects the object parameters, which must give the same placeholder as an
  // empty string list.
  EXPECT_EQ(UnityAnalyticsHelper::EventParameters(Objects{}), "key,event");
}

class UnityAnalyticsHelperTest : public ServicesTest {
 protected:
  // Pairs each method name with the answer the fake gives, {} being no value. The spelling must
  // match what the helper asks for letter by letter, since a call to a method that is not listed
  // ends in a bridge error.
  FakePlugin plugin{{{"Android_AnalyticeInitializeFlurry", {}},
                     {"Android_AnalyticeInitializeAppflyer", {}},
                     {"Android_AnalyticeInitializTalkingData", {}},
                     {"Android_AnalyticeFlurryEvent", {}},
                     {"Android_AnalyticFlurryEndEventTimed", {}},
                     {"Android_AnalyticAppFlyerEvent", {}},
                     {"Android_AnalyticTalkingDataEvent", {}}}};
};

TEST_F(UnityAnalyticsHelperTest, EveryOperationWritesItsLineThenCallsThePlugin) {
  // The UTF-8 bytes of the full-width colon U+FF1A. The event lines have it after "Android"; the
  // three initialising lines end without it.
  const std::string colon = "\xEF\xBC\x9A";
  const std::string F = "----------Unity_FlurryLogEvent() == Android" + colon;
  const std::string E = "----------Unity_FlurryEndTimedEvent() == Android" + colon;
  const std::string A = "----------AppFlyerLogEvent() == Android" + colon;
  const std::string T = "----------TalkingDataLogEvent() == Android" + colon;
  const Strings two = {{"set", "1"}, {"pencil", "3"}};
  const Objects one = {{"money", std::int64_t{120}}};
  // The log gives the number of parameters where the plugin gets their text: two entries are sent
  // as "set,1>pencil,3" but logged as "start>2". An empty list is sent as "key,event" and logged
  // as 0. A flag shows as true in the recorded call and as True in the log.
  const struct {
    std::function<void()> call;
    // Holds the expected call as text, in the form method(argument,argument). Inside the loop a
    // bare plugin still means the fixture's fake.
    std::string plugin;
    std::string line;
  } cases[] = {
      {[] { UnityAnalyticsHelper::Unity_AnalyticeInitializeFlurry("fk"); },
       "Android_AnalyticeInitializeFlurry(fk)",
       "----------Unity_AnalyticeInitializeFlurry() == Android"},
      {[] { UnityAnalyticsHelper::Unity_AnalyticeInitializeAppflyer("dev", "app"); },
       "Android_AnalyticeInitializeAppflyer(dev,app)",
       "----------Unity_AnalyticeInitializeAppflyer() == Android"},
      {[] { UnityAnalyticsHelper::Unity_AnalyticeInitializTalkingData("app", "chan"); },
       "Android_AnalyticeInitializTalkingData(app,chan)",
       "----------Unity_AnalyticeInitializTalkingData() == Android"},
      {[] { UnityAnalyticsHelper::Unity_FlurryLogEvent("start"); },
       "Android_AnalyticeFlurryEvent(start)", F + "start"},
      {[] { UnityAnalyticsHelper::Unity_FlurryLogEvent("start", true); },
       "Android_AnalyticeFlurryEvent(start,true)", F + "start>True"},
      {[&] { UnityAnalyticsHelper::Unity_FlurryLogEvent("start", two); },
       "Android_AnalyticeFlurryEvent(start,set,1>pencil,3)", F + "start>2"},
      {[&] { UnityAnalyticsHelper::Unity_FlurryLogEvent("start", Strings{}, false); },
       "Android_AnalyticeFlurryEvent(start,key,event,false)", F + "start>0>False"},
      {[] { UnityAnalyticsHelper::Unity_FlurryEndTimedEvent("start"); },
       "Android_AnalyticFlurryEndEventTimed(start)", E + "start"},
      {[&] { UnityAnalyticsHelper::Unity_FlurryEndTimedEvent("start", two); },
       "Android_AnalyticFlurryEndEventTimed(start,set,1>pencil,3)", E + "start>2"},
      {[&] { UnityAnalyticsHelper::Unity_AppFlyerLogEvent("buy", two); },
       "Android_AnalyticAppFlyerEvent(buy,set,1>pencil,3)", A + "buy>2"},
      {[] { UnityAnalyticsHelper::Unity_TalkingDataLogEvent("win"); },
       "Android_AnalyticTalkingDataEvent(win)", T + "win"},
      {[] { UnityAnalyticsHelper::Unity_TalkingDataLogEvent("win", "gold"); },
       "Android_AnalyticTalkingDataEvent(win,gold)", T + "win>gold"},
      {[&] { UnityAnalyticsHelper::Unity_TalkingDataLogEvent("win", "gold", one); },
       "Android_AnalyticTalkingDataEvent(win,gold,money,120)", T + "win>gold>1"},
  };
  // The lines are written only while the switch is on; without this the log comparison would find
  // nothing.
  TavroLogger::SetDebug(true);
  for (const auto& c : cases) {
    // The fake goes on collecting calls from case to case, so it is emptied here, while the
    // LogCapture starts afresh by being local to the pass. Comparing whole vectors then proves
    // exactly one call and one line per operation.
    plugin.calls.clear();
    LogCapture log;
    c.call();
    EXPECT_EQ(plugin.calls, std::vector<std::string>{c.plugin});
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string(TavroLogger::TAG) + c.line});
  }
}

TEST_F(UnityAnalyticsHelperTest, BridgeFailuresReachTheCaller) {
  // This later fake answers in place of the fixture's, which does list the event method. The call
  // therefore finds no such method and throws.
  FakePlugin withoutEvents{{{"Android_AnalyticeInitializeFlurry", {}}}};
  EXPECT_THROW(UnityAnalyticsHelper::Unity_FlurryLogEvent("start"), engine::JavaBridge::Error);
}

}  // namespace
}  // namespace services::testing
