/*
 * Forwards analytics calls to static methods of the plugin's Java class, with a debug line before
 * each. Event calls build that line with Line, which shows a parameter map only as its entry
 * count, while the plugin gets the whole map flattened into one string by EventParameters. Both
 * map types go through the Join template, and the AppendText overloads turn a value into text
 * according to its type. No state is kept here: the Java class is asked of UnityHelperFunc on
 * every call.
 */
#include "services/native/UnityAnalyticsHelper.h"

#include <charconv>
#include <initializer_list>
#include <type_traits>

#include "services/native/TavroLogger.h"
#include "services/native/UnityHelperFunc.h"

namespace {

// Each ends in the full-width colon U+FF1A.
constexpr std::string_view kFlurryEvent = "----------Unity_FlurryLogEvent() == Android\xEF\xBC\x9A";
constexpr std::string_view kFlurryEnd =
    "----------Unity_FlurryEndTimedEvent() == Android\xEF\xBC\x9A";
constexpr std::string_view kAppFlyerEvent = "----------AppFlyerLogEvent() == Android\xEF\xBC\x9A";
constexpr std::string_view kTalkingDataEvent =
    "----------TalkingDataLogEvent() == Android\xEF\xBC\x9A";

constexpr std::string_view kEmptyParameters = "key,event";

const engine::JavaBridge::Class& Plugin() {
  return UnityHelperFunc::Instance().SendAndroidSDKFactory();
}

std::string_view BooleanText(bool value) {
  return value ? "True" : "False";
}

// The debug line: the head followed by each part after a ">".
std::string Line(std::string_view head, std::string_view eventId,
                 std::initializer_list<std::string_view> parts = {}) {
  std::string line;
  line.append(head).append(eventId);
  // For the id "start" with the parts "2" and "True", the head is followed by start>2>True;
  // without parts nothing follows the id.
  for (const std::string_view part : parts) {
    line.append(">").append(part);
  }
  return line;
}

std::string Count(std::size_t entries) {
  return std::to_string(entries);
}

// Both AppendText overloads must stay above Join: their arguments are standard library types, so
// the template finds only the overloads declared before it.
void AppendText(std::string& out, const std::optional<std::string>& value) {
  if (value) {
    out += *value;
  }
}

void AppendText(std::string& out, const UnityAnalyticsHelper::ParameterValue& value) {
  std::visit(
      [&out](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // A monostate matches none of the branches and so adds no text.
        if constexpr (std::is_same_v<V, bool>) {
          out += BooleanText(v);
        } else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, double>) {
          // 32 characters are enough for either type: the longest 64-bit integer takes 20 and the
          // longest shortest-form double 24, so the error code is not read. to_chars writes no
          // terminating zero, hence the append by range. A double 2.0 comes out as "2", the same
          // as the integer 2.
          char buffer[32];
          const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
          out.append(buffer, end);
        } else if constexpr (std::is_same_v<V, std::string>) {
          out += v;
        }
      },
      value);
}

template <class Parameters>
std::string Join(const Parameters& parameters) {
  // Besides choosing the text for an empty map, this return keeps pop_back below from running on
  // an empty string.
  if (parameters.empty()) {
    return std::string(kEmptyParameters);
  }
  std::string joined;
  for (const auto& [key, value] : parameters) {
    joined.append(key).append(",");
    AppendText(joined, value);
    joined.append(">");
  }
  // Each entry ended in ">", so the last one is dropped. The entries level=3 and a missing mode
  // build "level,3>mode,>" and leave "level,3>mode,"; the comma stays, so a missing value reads
  // like an empty one.
  joined.pop_back();
  return joined;
}

}  // namespace

std::string UnityAnalyticsHelper::EventParameters(const StringParameters& parameters) {
  return Join(parameters);
}

std::string UnityAnalyticsHelper::EventParameters(const ObjectParameters& parameters) {
  return Join(parameters);
}

// The debug line of this and the other two initializers names the call alone; the keys and ids go
// only to the plugin.
void UnityAnalyticsHelper::Unity_AnalyticeInitializeFlurry(std::string_view flurryKey) {
  TavroLogger::Log("----------Unity_AnalyticeInitializeFlurry() == Android");
  Plugin().CallStatic("Android_AnalyticeInitializeFlurry", flurryKey);
}

void UnityAnalyticsHelper::Unity_AnalyticeInitializeAppflyer(std::string_view DevKey,
                                                             std::string_view AppflyerId) {
  TavroLogger::Log("----------Unity_AnalyticeInitializeAppflyer() == Android");
  Plugin().CallStatic("Android_AnalyticeInitializeAppflyer", DevKey, AppflyerId);
}

void UnityAnalyticsHelper::Unity_AnalyticeInitializTalkingData(std::string_view appId,
                                                               std::string_view channelId) {
  TavroLogger::Log("----------Unity_AnalyticeInitializTalkingData() == Android");
  Plugin().CallStatic("Android_AnalyticeInitializTalkingData", appId, channelId);
}

void UnityAnalyticsHelper::Unity_FlurryLogEvent(std::string_view eventId) {
  TavroLogger::Log(Line(kFlurryEvent, eventId));
  // The four forms of this event share one Java method name, so only the number and types of the
  // arguments tell them apart.
  Plugin().CallStatic("Android_AnalyticeFlurryEvent", eventId);
}

void UnityAnalyticsHelper::Unity_FlurryLogEvent(std::string_view eventId, bool timed) {
  TavroLogger::Log(Line(kFlurryEvent, eventId, {BooleanText(timed)}));
  Plugin().CallStatic("Android_AnalyticeFlurryEvent", eventId, timed);
}

void UnityAnalyticsHelper::Unity_FlurryLogEvent(std::string_view eventId,
                                                const StringParameters& parameters) {
  // Line takes views of temporary strings such as the one from Count. They live until the end of
  // the full statement, so the line must be built within it, not from a stored list of parts.
  TavroLogger::Log(Line(kFlurryEvent, eventId, {Count(parameters.size())}));
  Plugin().CallStatic("Android_AnalyticeFlurryEvent", eventId, EventParameters(parameters));
}

void UnityAnalyticsHelper::Unity_FlurryLogEvent(std::string_view eventId,
                                                const StringParameters& parameters, bool timed) {
  TavroLogger::Log(Line(kFlurryEvent, eventId, {Count(parameters.size()), BooleanText(timed)}));
  // timed reaches the plugin as a bool; its text form is for the debug line only.
  Plugin().CallStatic("Android_AnalyticeFlurryEvent", eventId, EventParameters(parameters), timed);
}

void UnityAnalyticsHelper::Unity_FlurryEndTimedEvent(std::string_view eventId) {
  TavroLogger::Log(Line(kFlurryEnd, eventId));
  // This Java name is spelled unlike the C++ method and the start event's name. It is passed as
  // text, which the compiler cannot check, so a spelling change here has to match the plugin.
  Plugin().CallStatic("Android_AnalyticFlurryEndEventTimed", eventId);
}

void UnityAnalyticsHelper::Unity_FlurryEndTimedEvent(std::string_view eventId,
                                                     const StringParameters& parameters) {
  TavroLogger::Log(Line(kFlurryEnd, eventId, {Count(parameters.size())}));
  Plugin().CallStatic("Android_AnalyticFlurryEndEventTimed", eventId, EventParameters(parameters));
}

void UnityAnalyticsHelper::Unity_AppFlyerLogEvent(std::string_view eventName,
                                                  const StringParameters& eventValues) {
  TavroLogger::Log(Line(kAppFlyerEvent, eventName, {Count(eventValues.size())}));
  Plugin().CallStatic("Android_AnalyticAppFlyerEvent", eventName, EventParameters(eventValues));
}

void UnityAnalyticsHelper::Unity_TalkingDataLogEvent(std::string_view eventId) {
  TavroLogger::Log(Line(kTalkingDataEvent, eventId));
  Plugin().CallStatic("Android_AnalyticTalkingDataEvent", eventId);
}

void UnityAnalyticsHelper::Unity_TalkingDataLogEvent(std::string_view eventId,
                                                     std::string_view eventLable) {
  // The label appears in the debug line as given, while the form with parameters adds just their
  // count.
  TavroLogger::Log(Line(kTalkingDataEvent, eventId, {eventLable}));
  Plugin().CallStatic("Android_AnalyticTalkingDataEvent", eventId, eventLable);
}

void UnityAnalyticsHelper::Unity_TalkingDataLogEvent(std::string_view eventId,
                                                     std::string_view eventLable,
                                                     const ObjectParameters& parameters) {
  TavroLogger::Log(Line(kTalkingDataEvent, eventId, {eventLable, Count(parameters.size())}));
  // Values of different kinds end up in one string: ok=true and n=5 are sent as "ok,True>n,5", so
  // their types are not passed along.
  Plugin().CallStatic("Android_AnalyticTalkingDataEvent", eventId, eventLable,
                      EventParameters(parameters));
}
