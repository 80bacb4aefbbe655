#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "support/LogCapture.h"

namespace engine::testing {

// Every test starts from an empty scene at time 0 and leaves one behind; frames are 0.02 s, one
// fixed step each.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Loop::Reset(); }
  void TearDown() override { Loop::Reset(); }

  HeadlessDriver driver{0.02};
};

// A behaviour that writes "<object>:<callback>" into a shared journal for each callback.
class Recorder : public Cloneable<Recorder, Behaviour> {
 public:
  explicit Recorder(std::vector<std::string>& journal) : journal_(&journal) {
    AddFrameCalls(FrameCalls::Update | FrameCalls::LateUpdate | FrameCalls::FixedUpdate);
  }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* callback) { journal_->push_back(name() + ":" + callback); }
  std::vector<std::string>* journal_;
};

}  // namespace engine::testing
