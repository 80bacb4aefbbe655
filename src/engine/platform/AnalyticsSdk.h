#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The desktop stand-in of the analytics service's SDK. It keeps the events of this session in
// memory (for tests and the debug panel) and sends nothing anywhere, writes nothing to disk.
// Events reported before Start are dropped, as the real service would drop them.
class AnalyticsSdk {
 public:
  enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };

  struct Settings {
    bool crashReporting = false;
    bool logging = false;
    LogLevel logLevel = LogLevel::Warning;
    bool messaging = false;
  };

  struct Event {
    std::string name;
    std::optional<float> value;
    double time = 0.0;  // seconds since Start, by the wall clock
  };

  // The most recent events kept; older ones are forgotten so a long session stays small.
  static constexpr std::size_t kEventCapacity = 4096;

  static void Start(const Settings& settings, std::string_view apiKey);
  static bool started();
  static const Settings& settings();
  static const std::string& apiKey();

  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, float value);

  static const std::vector<Event>& events();
  // Forgets the session: stopped, no settings, no events.
  static void Reset();
};

}  // namespace engine
