#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "desktop/DesktopPlugin.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/JavaBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/ServicesFixture.h"
#include "support/UiScreenPoint.h"

namespace integration::testing {

// The game's service kit against the desktop stand-in of the publisher's plugin, both real: the
// kit finds the plugin's class through the in-process bridge and the stand-in's answers come back
// as posted messages delivered when a frame begins. An empty scene on a 540 x 960 screen with
// scripted input, 0.02 s frames, no kit event handled, the kit's log off and the audio unpaused
// at full volume, before and after every test. A test installs the stand-in with the settings it
// plays.
class KitTest : public services::testing::ServicesTest {
 protected:
  void SetUp() override {
    // Messages a previous test left posted would arrive in this one.
    engine::JavaBridge::DeliverPosted();
    ServicesTest::SetUp();
    script.ScreenSize(1, 540, 960);
    engine::Input::SetSource(&script);
  }
  void TearDown() override {
    plugin::DesktopPlugin::Uninstall();
    engine::JavaBridge::DeliverPosted();
    ServicesTest::TearDown();
  }

  plugin::DesktopPlugin& Install(plugin::PluginSettings settings = {}) {
    return plugin::DesktopPlugin::Install(std::move(settings));
  }

  // The screen point (pixels) at the middle of a UI element.
  static glm::vec2 ScreenCenter(const engine::Component& element) {
    return UiScreenCenter(element);
  }

  // A finger pressed and lifted at the point over the next two frames, then one more frame for
  // the plugin's answer to arrive.
  void Tap(glm::vec2 point) {
    script.Tap(engine::Time::frameCount() + 1, point);
    driver.Step(3);
  }

  engine::ScriptedInput script;
};

}  // namespace integration::testing
