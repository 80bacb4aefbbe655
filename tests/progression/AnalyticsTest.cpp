/*
 * Checks how players are put into groups, how level events are named and timed, and what reaches
 * the analytics SDK. The tests read back the settings and events that the SDK holds in static
 * state, so SetUp resets it together with the saved data and then starts it. Tests about the start
 * itself reset it once more.
 */
#include "progression/Analytics.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/platform/AnalyticsSdk.h"
#include "game/Data.h"

using engine::AnalyticsSdk;

namespace {

class AnalyticsTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
    AnalyticsSdk::Reset();
    Analytics::InitFlurry();
  }
  void TearDown() override { engine::Loop::Reset(); }
};

}  // namespace

TEST_F(AnalyticsTest, OnlyAnUnassignedPlayerGetsAGroupFromTheClocksSecond) {
  struct Case {
    int group;
    int second;
    int expected;
  };
  // An even second gives group 1 and an odd one group 2: 8 gives 1, 59 gives 2. The last two rows
  // keep their group although their second would give the other.
  const Case cases[] = {{0, 8, 1}, {0, 7, 2}, {0, 0, 1}, {0, 59, 2}, {1, 7, 1}, {2, 8, 2}};
  for (const auto& [group, second, expected] : cases) {
    Data::SetGroup(group);
    Analytics::AssignGroup(second);
    EXPECT_EQ(Data::group(), expected) << group << " at second " << second;
  }
}

TEST_F(AnalyticsTest, WakingAssignsAGroupAndStartsTheSdkWithItsSettings) {
  // SetUp has already started the SDK; without this reset started() would hold even if waking did
  // nothing.
  AnalyticsSdk::Reset();
  Data::SetGroup(0);
  engine::Scene::current().CreateGameObject("Analytics").AddComponent<Analytics>();
  // The test does not choose the second here, so either group may come out.
  EXPECT_NE(Data::group(), 0);
  ASSERT_TRUE(AnalyticsSdk::started());
  EXPECT_EQ(AnalyticsSdk::apiKey(), Analytics::flurryKey);
  const auto& settings = AnalyticsSdk::settings();
  EXPECT_TRUE(settings.crashReporting);
  EXPECT_TRUE(settings.logging);
  EXPECT_EQ(settings.logLevel, AnalyticsSdk::LogLevel::Verbose);
  EXPECT_TRUE(settings.messaging);
}

TEST_F(AnalyticsTest, AResetSwitchesTheGroup) {
  const std::pair<int, int> groups[] = {{1, 2}, {2, 1}, {0, 1}};
  for (const auto& [before, after] : groups) {
    Analytics::ResetProgress(before);
    EXPECT_EQ(Data::group(), after) << before;
  }
}

TEST_F(AnalyticsTest, TheLevelTextHasAtLeastFourDigits) {
  struct Case {
    int set;
    int pencil;
    const char* text;
  };
  // The number is set × 10 + pencil, padded with zeros: 12 and 3 give 123, shown as 0123, while
  // 12345 keeps all five digits.
  const Case cases[] = {{0, 7, "0007"}, {12, 3, "0123"}, {1234, 5, "12345"}, {0, 0, "0000"}};
  for (const auto& [set, pencil, text] : cases) {
    Data::SetSet(set);
    Data::SetPencil(pencil);
    EXPECT_EQ(Analytics::level(), text);
  }
}

TEST_F(AnalyticsTest, LevelEventsReportTheSecondsSinceTheLevelStarted) {
  engine::HeadlessDriver driver(0.25);
  // Starting the level at 0.5 s rather than 0 tells the elapsed 1.5 s from the absolute time of 2
  // s.
  driver.Step(2);
  Analytics::Started();
  driver.Step(6);  // 1.5 s later
  Analytics::Completed(100);
  Analytics::Completed(99);
  Analytics::Retry(40);
  Analytics::Set();
  const auto& events = AnalyticsSdk::events();
  ASSERT_EQ(events.size(), 4u);
  const char* names[] = {"Level:Perfect", "Level:Complete", "Level:Retry", "Level:Set"};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].name, names[i]);
    ASSERT_TRUE(events[i].value.has_value());
    EXPECT_FLOAT_EQ(*events[i].value, 1.5f);
  }
}

TEST_F(AnalyticsTest, EventsPassToTheSdkWithOrWithoutAValue) {
  Analytics::Event("ResetProgress");
  Analytics::Event("Settings:Zoom", 3.0f);
  const auto& events = AnalyticsSdk::events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "ResetProgress");
  EXPECT_FALSE(events[0].value.has_value());
  EXPECT_EQ(events[1].name, "Settings:Zoom");
  EXPECT_EQ(events[1].value, 3.0f);
}

TEST_F(AnalyticsTest, TheSdkKeepsNothingBeforeItStarts) {
  // Undoes the start made in SetUp, so the event below meets an SDK that is not running.
  AnalyticsSdk::Reset();
  Analytics::Event("Rate");
  EXPECT_TRUE(AnalyticsSdk::events().empty());
}
