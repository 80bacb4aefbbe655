#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"

// The game's single entry point for analytics: it starts the analytics SDK, assigns the player's
// test group, keeps the start of the current level and names every event the game reports.
class Analytics : public engine::Cloneable<Analytics, engine::Behaviour> {
 public:
  // A build setting: 20 upper-case letters and digits.
  static constexpr std::string_view flurryKey = PENCILS_ANALYTICS_KEY;

  // Game time in seconds when the current level started; 0 until the first Started.
  static inline float levelStartTime = 0.0f;

  // Game::level() with at least four digits, zero-padded.
  static std::string level();

  // While no group is chosen, an odd second of the local clock gives group 2, an even one group 1.
  static void AssignGroup(int second);
  static void InitFlurry();
  // After a progress reset the player moves to the other group.
  static void ResetProgress(int group);

  static void Started();
  // "Level:Perfect" for a score of 100, "Level:Complete" otherwise.
  static void Completed(int score);
  static void Set();
  static void Retry(int scores);

  static void Event(std::string_view message);
  static void Event(std::string_view message, float value);

 protected:
  void Awake() override;

 private:
  static float SecondsSinceLevelStart();
};
