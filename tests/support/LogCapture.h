#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

// Collects every log line written while it lives, with the log switched on for that time, so a
// test can assert on what was reported. The sink and switch in place before are put back after.
class LogCapture {
 public:
  LogCapture()
      : wasEnabled_(engine::Log::enabled()),
        previous_(engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
          levels_.push_back(level);
          lines_.emplace_back(text);
        })) {
    engine::Log::SetEnabled(true);
  }
  ~LogCapture() {
    engine::Log::SetSink(std::move(previous_));
    engine::Log::SetEnabled(wasEnabled_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // The level of each line, in the same order.
  const std::vector<engine::LogLevel>& levels() const { return levels_; }
  bool Logged(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    });
  }

 private:
  bool wasEnabled_;
  engine::Log::Sink previous_;
  std::vector<engine::LogLevel> levels_;
  std::vector<std::string> lines_;
};
