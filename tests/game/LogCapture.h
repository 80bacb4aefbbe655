#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

// Collects every log line written while it lives, so a test can assert on what was reported.
class LogCapture {
 public:
  LogCapture()
      : wasEnabled_(engine::Log::enabled()),
        previous_(engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
          lines_.emplace_back(level, std::string(text));
        })) {
    engine::Log::SetEnabled(true);
  }
  ~LogCapture() {
    engine::Log::SetSink(std::move(previous_));
    engine::Log::SetEnabled(wasEnabled_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::pair<engine::LogLevel, std::string>>& lines() const { return lines_; }

 private:
  bool wasEnabled_;
  engine::Log::Sink previous_;
  std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};
