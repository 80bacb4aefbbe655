/*
 * Renders the plugin's placeholder ads over a plain green game screen and reads pixels back to see
 * what covers what. A pixel that is still green belongs to the game; any other colour means a
 * placeholder is drawn there. The fixture builds the screen first and then installs the plugin,
 * and each Draw() passes the UI to the renderer before the frame is read.
 */
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "desktop/DesktopPlugin.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/JavaBridge.h"
#include "engine/render/GpuFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace plugin::testing {
namespace {

// The 8-bit form of the colour given to the Image in SetUp; change both together.
constexpr glm::u8vec4 kGame{0, 255, 0, 255};

// The game's screen is one green canvas; the plugin's placeholders must show over it.
class GpuPlaceholder : public engine::test::GpuFixture {
 protected:
  void SetUp() override {
    GpuFixture::SetUp();
    // A skip inside the base SetUp only returns from that function, so this one has to stop by
    // itself.
    if (IsSkipped()) {
      return;
    }
    engine::JavaBridge::DeliverPosted();
    engine::Loop::Reset();
    script_.ScreenSize(1, kSize, kSize);
    engine::Input::SetSource(&script_);
    driver_.Step();
    engine::GameObject& root = engine::Scene::current().CreateGameObject("Game");
    root.AddComponent<engine::Canvas>();
    engine::GameObject& screen = engine::Scene::current().CreateGameObject("Screen");
    screen.transform().SetParent(&root.transform(), false);
    auto& rect = screen.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with no extra size stretch the image over the whole canvas.
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = glm::vec2(0.0f);
    screen.AddComponent<engine::Image>().color = {0.0f, 1.0f, 0.0f, 1.0f};
    plugin_ = &DesktopPlugin::Install(PluginSettings{});
    plugin_->ads().Initialize();
  }
  // gtest runs this after a skipped SetUp too, when no plugin was installed.
  void TearDown() override {
    DesktopPlugin::Uninstall();
    engine::JavaBridge::DeliverPosted();
    engine::Loop::Reset();
  }

  const engine::PixelBuffer& Draw() {
    engine::UiSystem::Draw(renderer_);
    return RenderFrame();
  }

  engine::ScriptedInput script_;
  engine::HeadlessDriver driver_{0.02};
  DesktopPlugin* plugin_ = nullptr;
};

TEST_F(GpuPlaceholder, TheBannerCoversTheBottomAndAFullScreenAdCoversEverything) {
  plugin_->ads().ShowBanner();
  const engine::PixelBuffer& withBanner = Draw();
  EXPECT_NE(withBanner.At(32, 1), kGame);
  EXPECT_NE(withBanner.At(2, 1), kGame) << "the strip spans the width";
  EXPECT_EQ(withBanner.At(32, 40), kGame);
  // Copied, because withBanner is a reference and the next Draw() may change the pixels behind it.
  const glm::u8vec4 banner = withBanner.At(32, 1);

  driver_.StepSeconds(2.1);
  plugin_->ads().ShowRewarded();
  const engine::PixelBuffer& withAd = Draw();
  for (const glm::ivec2 point : {glm::ivec2(32, 40), glm::ivec2(2, 62), glm::ivec2(8, 20)}) {
    EXPECT_NE(withAd.At(point.x, point.y), kGame) << point.x << "," << point.y;
  }
  EXPECT_NE(withAd.At(32, 1), banner) << "the ad is over the banner";
}

}  // namespace
}  // namespace plugin::testing
