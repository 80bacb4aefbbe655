/*
 * Holds one analytics session for the process in a function-local static that the AnalyticsSdk
 * methods read or change. Start opens it, both LogEvent forms go through Record, and Reset
 * replaces it with an empty one so that Start works again.
 */
#include "engine/platform/AnalyticsSdk.h"

#include <chrono>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Session {
  bool started = false;
  AnalyticsSdk::Settings settings;
  std::string apiKey;
  std::chrono::steady_clock::time_point startTime;
  std::vector<AnalyticsSdk::Event> events;
};

Session& session() {
  static Session instance;
  return instance;
}

void Record(std::string_view name, std::optional<float> value) {
  Session& s = session();
  if (!s.started) {
    return;
  }
  // At 4096 events the oldest 2048 go at once, leaving 2049 after the push; removing one per call
  // would shift the whole vector each time.
  if (s.events.size() >= AnalyticsSdk::kEventCapacity) {
    s.events.erase(s.events.begin(), s.events.begin() + AnalyticsSdk::kEventCapacity / 2);
  }
  const std::chrono::duration<double> since = std::chrono::steady_clock::now() - s.startTime;
  s.events.push_back({std::string(name), value, since.count()});
  if (s.settings.logging && s.settings.logLevel == AnalyticsSdk::LogLevel::Verbose) {
    if (value) {
      Log::Info("Analytics event {} {}", name, *value);
    } else {
      Log::Info("Analytics event {}", name);
    }
  }
}

}  // namespace

void AnalyticsSdk::Start(const Settings& settings, std::string_view apiKey) {
  Session& s = session();
  // A second Start changes nothing, settings and key included, until Reset.
  if (s.started) {
    return;
  }
  s.started = true;
  s.settings = settings;
  s.apiKey = apiKey;
  s.startTime = std::chrono::steady_clock::now();
  // Levels compare in enum order, so Verbose, Debug and Info pass and the default Warning stays
  // silent.
  if (settings.logging && settings.logLevel <= LogLevel::Info) {
    Log::Info("Analytics session started (events stay on this device)");
  }
}

bool AnalyticsSdk::started() {
  return session().started;
}

const AnalyticsSdk::Settings& AnalyticsSdk::settings() {
  return session().settings;
}

const std::string& AnalyticsSdk::apiKey() {
  return session().apiKey;
}

void AnalyticsSdk::LogEvent(std::string_view name) {
  Record(name, std::nullopt);
}

void AnalyticsSdk::LogEvent(std::string_view name, float value) {
  Record(name, value);
}

// The reference is to the live list, which later events and Reset change.
const std::vector<AnalyticsSdk::Event>& AnalyticsSdk::events() {
  return session().events;
}

void AnalyticsSdk::Reset() {
  session() = Session{};
}

}  // namespace engine
