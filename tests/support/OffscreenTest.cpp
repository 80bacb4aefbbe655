/*
 * Starts and tears down the offscreen runtime, skipping the test where it cannot draw.
 */
#include "support/OffscreenTest.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "game/Data.h"

void OffscreenTest::StartRuntime(const engine::Runtime::Options& options) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display";
  }
  engine::Loop::Reset();
  Data::Clear();
  runtime = std::make_unique<engine::Runtime>(options);
  if (runtime->headless()) {
    GTEST_SKIP() << "no GL context";
  }
}

void OffscreenTest::TearDown() {
  // Detached first, because the source may point at this fixture's script, which is about to be
  // destroyed.
  engine::Input::SetSource(nullptr);
  runtime.reset();
  engine::Loop::Reset();
  engine::Log::SetEnabled(true);
}
