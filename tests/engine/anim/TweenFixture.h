#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"

namespace engine {

// Every test starts and ends with an empty tween pool and steps the pass by hand.
class TweenTest : public testing::Test {
 protected:
  void SetUp() override { Tweens::KillAll(); }
  void TearDown() override {
    Tweens::KillAll();
    TweenManager::SetTimeScale(1);
  }

  static void Step(float deltaTime, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      TweenManager::Update(deltaTime, deltaTime);
    }
  }

  // A float property and the getter/setter pair that tweens it.
  Tween TweenX(float end, float duration) {
    return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration);
  }

  TweenCallback Note(std::string what) {
    return [this, what = std::move(what)] { log.push_back(what); };
  }

  float x = 0;
  std::vector<std::string> log;
};

}  // namespace engine
