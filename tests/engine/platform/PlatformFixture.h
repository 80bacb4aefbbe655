#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Files.h"
#include "support/LogCapture.h"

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
  }

  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<std::string>& lines() const { return log_.lines(); }
  bool Logged(std::string_view fragment) const { return log_.Logged(fragment); }

 private:
  LogCapture log_;
  std::filesystem::path folder_;
};

}  // namespace engine::test
