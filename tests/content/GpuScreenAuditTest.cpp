/*
 * Tests the screen audit itself on small hand-built canvases, where the right answer can be worked
 * out by hand. Each case adds boxes or a text, then calls Problems, which draws frames so that
 * everything is laid out and returns the audit's findings as sentences. Sizes and positions are in
 * canvas units, two to a screen pixel, while the screen and the safe area are given in pixels.
 * Without a display or a GL context the cases are skipped.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenAudit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Must agree with the size given to the runtime and to the scripted input in SetUp, or the audit
// would measure against another screen than the one laid out.
constexpr glm::vec2 kScreen{540.0f, 960.0f};
constexpr ScreenAudit::SafeArea kPhone{50.0f, 30.0f};

// A canvas of the reference 1080 × 1920 on a 540 × 960 screen, with the elements a case adds;
// the audit reads them once a frame has laid them out.
class GpuScreenAudit : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "no display";
    }
    engine::Loop::Reset();
    runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{
        .mode = engine::Runtime::Mode::Offscreen, .width = 540, .height = 960, .samples = 0});
    if (runtime->headless()) {
      GTEST_SKIP() << "no GL context";
    }
    // The offscreen target has no window to report its size, so the script supplies it from frame
    // 1. The source is set after the loop's reset, which forgets it.
    script.ScreenSize(1, 540, 960);
    engine::Input::SetSource(&script);
    // Texts are laid out when the frame is drawn, which takes a camera.
    engine::Scene::current().CreateGameObject("Camera").AddComponent<engine::Camera>();
    engine::GameObject& root = engine::Scene::current().CreateGameObject("Canvas");
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>().scaler.referenceResolution = {1080.0f, 1920.0f};
    canvas = &root.transform();
  }
  // Also runs after a skipped SetUp, when `runtime` may still be null. The input source is cleared
  // first because the script belongs to this fixture.
  void TearDown() override {
    engine::Input::SetSource(nullptr);
    runtime.reset();
    engine::Loop::Reset();
    engine::Log::SetEnabled(true);
  }

  // Without a parent the element hangs on the canvas, and its position counts from the canvas's
  // centre.
  engine::GameObject& Element(const char* name, glm::vec2 position, glm::vec2 size,
                              engine::Transform* parent = nullptr) {
    engine::GameObject& object = engine::Scene::current().CreateGameObject(name);
    object.transform().SetParent(parent != nullptr ? parent : canvas, false);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return object;
  }
  engine::Image& Box(const char* name, glm::vec2 position, glm::vec2 size,
                     engine::Transform* parent = nullptr) {
    return Element(name, position, size, parent).AddComponent<engine::Image>();
  }
  // Anchors from 0 to 1 with a zero size delta stretch the panel over the whole canvas, whatever
  // its size.
  engine::GameObject& Backdrop() {
    engine::GameObject& object = Element("Dim", {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* rect = object.GetComponent<engine::RectTransform>();
    rect->anchorMin = glm::vec2(0.0f);
    rect->anchorMax = glm::vec2(1.0f);
    object.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
    return object;
  }
  void Label(const char* text, glm::vec2 size, int fontSize) {
    auto& label = Element("Label", {0.0f, 0.0f}, size).AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
  }

  std::vector<std::string> Problems() {
    runtime->Step(2);
    return ScreenAudit::Problems(kScreen, kPhone);
  }

  engine::ScriptedInput script;
  std::unique_ptr<engine::Runtime> runtime;
  engine::Transform* canvas = nullptr;
};

// Compares only a part of the sentence, so cases whose measured numbers depend on the installed
// font stay stable. A failed size check leaves this helper early, before the first element is
// read.
void ExpectOne(const std::vector<std::string>& problems, const std::string& part) {
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "no problem" : problems.front());
  EXPECT_NE(problems[0].find(part), std::string::npos) << problems[0];
}

TEST_F(GpuScreenAudit, TellsApartSideBySideFromOnTopOf) {
  Box("Left", {-200.0f, 0.0f}, {300.0f, 120.0f});
  Box("Right", {200.0f, 0.0f}, {300.0f, 120.0f});
  EXPECT_TRUE(Problems().empty());
  // Left covers x from -350 to -50 and y from -60 to 60, Middle x from -150 to 150 and y from -40
  // to 80, so they share 100 × 100. Right mirrors Left, which makes the second problem.
  Box("Middle", {0.0f, 20.0f}, {300.0f, 120.0f});
  const std::vector<std::string> problems = Problems();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "Left and Middle overlap by 100 × 100");
}

// Parts of one element (a child on its parent) and things on a dimmed panel over the screen
// are drawn on top of each other on purpose.
TEST_F(GpuScreenAudit, ComparesOnlySeparateThingsOfOneLayer) {
  engine::Image& button = Box("Button", {0.0f, 0.0f}, {400.0f, 160.0f});
  Box("Icon", {0.0f, 0.0f}, {96.0f, 96.0f}, &button.transform());
  engine::GameObject& dim = Backdrop();
  Box("Window", {0.0f, 0.0f}, {800.0f, 600.0f}, &dim.transform());
  EXPECT_TRUE(Problems().empty());
}

// The box's centre lies at 960 + 870 = 1830 from the bottom and its top at 1890, while the safe
// area ends at 1920 - 100 = 1820.
TEST_F(GpuScreenAudit, FindsWhatTheNotchOrTheEdgeCuts) {
  // 50 pixels of notch are 100 canvas units at this scale.
  Box("Balance", {0.0f, 1920.0f / 2.0f - 90.0f}, {300.0f, 120.0f});
  ExpectOne(Problems(), "Balance: (390, 1770) … (690, 1890) leaves the safe area");
}

TEST_F(GpuScreenAudit, FindsTextsTooBigForTheirBoxes) {
  Label("Reset all progress and start again", {300.0f, 60.0f}, 48);
  ExpectOne(Problems(), "needs");
}

TEST_F(GpuScreenAudit, FindsAWordBrokenAcrossLines) {
  // One long word in a narrow box that is tall enough for several lines, so the broken word is the
  // only problem to report.
  Label("Конфиденциальность", {200.0f, 400.0f}, 40);
  ExpectOne(Problems(), "breaks a word after line 1");
}

TEST_F(GpuScreenAudit, LetsChineseBreakBetweenAnyCharacters) {
  // Full-width characters of size 40 fit about five to a line of 200, so these thirteen must wrap,
  // and no break counts as a broken word.
  Label("隐私政策和服务条款隐私政策", {200.0f, 400.0f}, 40);
  EXPECT_TRUE(Problems().empty());
}

}  // namespace
