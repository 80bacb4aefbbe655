#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine::test {

// A fresh folder per test inside the test program's data folder, and the log lines the test
// produced, so failures that only log can still be asserted on.
class PlatformFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = Files::DataFolder() / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previousSink_ =
        Log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
  }

  void TearDown() override { Log::SetSink(previousSink_); }

  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<std::string>& lines() const { return lines_; }

  bool Logged(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    });
  }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> lines_;
  Log::Sink previousSink_;
};

}  // namespace engine::test
