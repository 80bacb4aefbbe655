/*
 * Sends the game's events to the analytics SDK. Awake settles the test group and then starts the
 * SDK. Started notes the game time in a static field, and Completed, Set and Retry report the
 * seconds passed since then, so Started has to be called at the beginning of a level.
 */
#include "progression/Analytics.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/platform/AnalyticsSdk.h"
#include "game/Data.h"
#include "game/DateTime.h"
#include "game/Game.h"

namespace {

constexpr bool IsValidKey(std::string_view key) {
  return key.size() == 20 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}
// A malformed key stops the build here instead of reaching the SDK at run time.
static_assert(IsValidKey(Analytics::flurryKey),
              "PENCILS_ANALYTICS_KEY must be 20 upper-case letters and digits");

}  // namespace

std::string Analytics::level() {
  return fmt::format("{:04d}", Game::level());
}

void Analytics::Awake() {
  AssignGroup(Scripts::Services::DateTime::Now().second());
  InitFlurry();
}

void Analytics::AssignGroup(int second) {
  // Group 0 stands for none chosen yet. A stored group is kept, so the player does not change
  // sides at the next launch.
  if (Data::group() == 0) {
    Data::SetGroup(second % 2 != 0 ? 2 : 1);
  }
}

void Analytics::InitFlurry() {
  engine::AnalyticsSdk::Settings settings;
  settings.crashReporting = true;
  settings.logging = true;
  settings.logLevel = engine::AnalyticsSdk::LogLevel::Verbose;
  settings.messaging = true;
  engine::AnalyticsSdk::Start(settings, flurryKey);
}

void Analytics::ResetProgress(int group) {
  // Any value other than 1, including 0, leads to group 1.
  Data::SetGroup(group == 1 ? 2 : 1);
}

void Analytics::Started() {
  levelStartTime = engine::Time::time();
}

void Analytics::Completed(int score) {
  Event(score == 100 ? "Level:Perfect" : "Level:Complete", SecondsSinceLevelStart());
}

void Analytics::Set() {
  Event("Level:Set", SecondsSinceLevelStart());
}

// The score is not reported: only the time the round took.
void Analytics::Retry(int /*scores*/) {
  Event("Level:Retry", SecondsSinceLevelStart());
}

void Analytics::Event(std::string_view message) {
  engine::AnalyticsSdk::LogEvent(message);
}

void Analytics::Event(std::string_view message, float value) {
  engine::AnalyticsSdk::LogEvent(message, value);
}

float Analytics::SecondsSinceLevelStart() {
  // A level started at 12 s and completed at 47.5 s reports 35.5.
  return engine::Time::time() - levelStartTime;
}
