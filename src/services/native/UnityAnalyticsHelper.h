#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The kit's bridge to the analytics services the publisher's plugin runs (Flurry, AppFlyer,
// TalkingData): starts each with the caller's keys and forwards events. Every operation first
// writes its debug line through TavroLogger::Log, then calls the plugin; failures of the Java
// bridge reach the caller. Nothing is returned or retried.
//
// Parameter maps keep the caller's order, which is the order the plugin reads. A missing map is
// an empty one.
class UnityAnalyticsHelper {
 public:
  // Flurry and AppFlyer maps: a value may be missing.
  using StringParameters = std::vector<std::pair<std::string, std::optional<std::string>>>;
  // TalkingData maps take values of several kinds; monostate is a missing value.
  using ParameterValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
  using ObjectParameters = std::vector<std::pair<std::string, ParameterValue>>;

  static void Unity_AnalyticeInitializeFlurry(std::string_view flurryKey);
  static void Unity_AnalyticeInitializeAppflyer(std::string_view DevKey,
                                                std::string_view AppflyerId);
  static void Unity_AnalyticeInitializTalkingData(std::string_view appId,
                                                  std::string_view channelId);

  static void Unity_FlurryLogEvent(std::string_view eventId);
  static void Unity_FlurryLogEvent(std::string_view eventId, bool timed);
  static void Unity_FlurryLogEvent(std::string_view eventId, const StringParameters& parameters);
  static void Unity_FlurryLogEvent(std::string_view eventId, const StringParameters& parameters,
                                   bool timed);
  static void Unity_FlurryEndTimedEvent(std::string_view eventId);
  static void Unity_FlurryEndTimedEvent(std::string_view eventId,
                                        const StringParameters& parameters);

  static void Unity_AppFlyerLogEvent(std::string_view eventName,
                                     const StringParameters& eventValues);

  static void Unity_TalkingDataLogEvent(std::string_view eventId);
  static void Unity_TalkingDataLogEvent(std::string_view eventId, std::string_view eventLable);
  static void Unity_TalkingDataLogEvent(std::string_view eventId, std::string_view eventLable,
                                        const ObjectParameters& parameters);

  // The plugin's parameter string: "key,event" for an empty map; otherwise every entry as key,
  // ",", the value's text (nothing when missing), joined by ">" with nothing before or after.
  // Commas and ">" inside keys or values go unescaped, so such a string is ambiguous to the
  // reader. Value texts: "True" or "False", decimal integers, the shortest decimal form that
  // reads back as the same double, strings as they are.
  static std::string EventParameters(const StringParameters& parameters);
  static std::string EventParameters(const ObjectParameters& parameters);
};
