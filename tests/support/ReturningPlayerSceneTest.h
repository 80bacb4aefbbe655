#pragma once

#include "desktop/PluginSettings.h"
#include "support/HeadlessSceneTest.h"

// The shipped scene for a returning player: the consent was given and the phone-state permission
// granted on an earlier start, so the start-up passes both dialogs and starts the real-name flow
// itself, against the desktop plugin playing the player `settings` describes. The clock, the
// plugin's answers and the flow's events are put back after every test.
class ReturningPlayerSceneTest : public HeadlessSceneTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Both clocks the flow reads at the hour given of a day in March, local time.
  static void SetLocalHour(int hour);
  // Installs the plugin, assembles the scene and lets the sign-in's result arrive.
  void Start();

  plugin::PluginSettings settings;
};
