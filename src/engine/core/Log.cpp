#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

bool logEnabled = true;

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (!logEnabled) {
    return;
  }
  if (const Sink& sink = CurrentSink()) {
    sink(level, text);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

bool Log::enabled() {
  return logEnabled;
}

void Log::SetEnabled(bool enabled) {
  logEnabled = enabled;
}

Log::Sink Log::SetSink(Sink sink) {
  return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace engine
