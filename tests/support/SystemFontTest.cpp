/*
 * Looks up one font before a suite's tests, shares it through a static pointer and releases it
 * afterwards.
 */
#include "support/SystemFontTest.h"

std::shared_ptr<engine::Font> SystemFontTest::font_;

void SystemFontTest::SetUpTestSuite() {
  font_ = engine::Font::FindSystem();
}

void SystemFontTest::TearDownTestSuite() {
  font_.reset();
}

void SystemFontTest::SetUp() {
  if (!font_->hasFaces()) {
    GTEST_SKIP() << "no system font installed";
  }
}
