#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "support/LogCapture.h"

namespace engine::test {

// A fresh folder per test inside the test program's data folder, and the log lines the test
// produced, so failures that only log can still be asserted on.
class PlatformFixture : public ::testing::Test {
 public:
  // Polls as the frame loop would until the texture request is delivered (or a generous deadline
  // passes).
  static std::optional<WebRequest::Result> FetchTexture(const std::string& url) {
    std::optional<WebRequest::Result> delivered;
    WebRequest::GetTexture(url, [&](WebRequest::Result result) { delivered = std::move(result); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!delivered && std::chrono::steady_clock::now() < deadline) {
      WebRequest::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return delivered;
  }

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
