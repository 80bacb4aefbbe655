#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "engine/core/LogArgument.h"
#include "engine/core/LogFormat.h"

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

// The platform log. Game code may switch it off as a whole (the "log switch"); a sink can be
// installed so that tests can see what was reported.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }

  // Formatted lines: "{}" fields as in std::format, the format checked against the arguments at
  // compile time; the formatting itself happens only when the line is written.
  template <class... Args>
  static void Info(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) {
    WriteFormatted(LogLevel::Info, format.text(), {LogArgument(args)...});
  }
  template <class... Args>
  static void Warning(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) {
    WriteFormatted(LogLevel::Warning, format.text(), {LogArgument(args)...});
  }
  template <class... Args>
  static void Error(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) {
    WriteFormatted(LogLevel::Error, format.text(), {LogArgument(args)...});
  }
  template <class... Args>
  static void Exception(LogFormat<std::type_identity_t<Args>...> format, const Args&... args) {
    WriteFormatted(LogLevel::Exception, format.text(), {LogArgument(args)...});
  }

  static void Write(LogLevel level, std::string_view text);
  static void WriteFormatted(LogLevel level, std::string_view format,
                             std::initializer_list<LogArgument> arguments);

  static bool enabled();
  static void SetEnabled(bool enabled);

  // Replaces where lines go (stderr by default); an empty sink restores stderr. Returns the old
  // one.
  static Sink SetSink(Sink sink);
};

}  // namespace engine
