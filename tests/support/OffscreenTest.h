#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"

// A test that draws the game through a real GL context into an offscreen target: a fresh loop and
// fresh saved data, the runtime, and a script the test makes the input source once it has sized
// the screen (the offscreen target has no window to report its size). Skips, rather than fails,
// where no display or GL context exists.
class OffscreenTest : public testing::Test {
 protected:
  // Called from SetUp; the test is skipped when it returns with no runtime to draw with.
  void StartRuntime(const engine::Runtime::Options& options);
  void TearDown() override;

  engine::ScriptedInput script;
  std::unique_ptr<engine::Runtime> runtime;
};
