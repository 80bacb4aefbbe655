/*
 * Puts TAG before a line and hands it to the engine's log at the matching level, but only while
 * the debug switch is on. Log, LogWarning and LogError share Write for this; LogException tests
 * the switch itself, since Write would add TAG.
 */
#include "services/native/TavroLogger.h"

#include <string>

#include "engine/core/Log.h"

namespace {

void Write(engine::LogLevel level, std::string_view info) {
  // Testing first spares building the line while the switch is off.
  if (!TavroLogger::GetDebug()) {
    return;
  }
  std::string line;
  line.reserve(TavroLogger::TAG.size() + info.size());
  line.append(TavroLogger::TAG).append(info);
  engine::Log::Write(level, line);
}

}  // namespace

void TavroLogger::Log(std::string_view info, const engine::Object*) {
  Write(engine::LogLevel::Info, info);
}

void TavroLogger::LogWarning(std::string_view info, const engine::Object*) {
  Write(engine::LogLevel::Warning, info);
}

void TavroLogger::LogError(std::string_view info, const engine::Object*) {
  Write(engine::LogLevel::Error, info);
}

void TavroLogger::LogException(const std::exception& info, const engine::Object*) {
  if (GetDebug()) {
    engine::Log::Exception(info.what());
  }
}
