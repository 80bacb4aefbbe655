#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Font.h"

// One system font for a whole suite, since finding it scans the installed fonts; each test is
// skipped where no font is installed.
class SystemFontTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static std::shared_ptr<engine::Font> font_;
};
