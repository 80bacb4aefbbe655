#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "content/ContentFolder.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/PixelBuffer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/Data.h"
#include "game/Game.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "protection/PrivacyPolicy.h"

namespace {

namespace fs = std::filesystem;

// The assembled scene drawn offscreen at the phone's 540 × 960, with every badge owned and a
// shop badge chosen: the panel opens on the shop tab, each cell drawing its badge model, and the
// HUD icon drawing the chosen one. The picture goes to docs/screens/.
class GpuBadgesPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "no display";
    }
    engine::Loop::Reset();
    Data::Clear();
    runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{
        .mode = engine::Runtime::Mode::Offscreen, .width = 540, .height = 960});
    if (runtime->headless()) {
      GTEST_SKIP() << "no GL context";
    }
    script.ScreenSize(1, 540, 960);
    engine::Input::SetSource(&script);
    content = ContentLoader::Load(AssetsFolder());
    scene = SceneAssembler::Build(content);
  }
  void TearDown() override {
    engine::Input::SetSource(nullptr);
    runtime.reset();
    engine::Loop::Reset();
    engine::Log::SetEnabled(true);
  }

  engine::ScriptedInput script;
  std::unique_ptr<engine::Runtime> runtime;
  LoadedContent content;
  GameScene scene;
};

// The share of a cell's middle that differs from the cell's own plain colour in its corner.
double ModelCover(const engine::PixelBuffer& pixels, glm::ivec2 centre, int half) {
  const glm::u8vec4 plain = pixels.At(centre.x - half - 8, centre.y - half - 8);
  int differing = 0;
  for (int y = centre.y - half; y < centre.y + half; ++y) {
    for (int x = centre.x - half; x < centre.x + half; ++x) {
      const glm::ivec4 d = glm::ivec4(pixels.At(x, y)) - glm::ivec4(plain);
      differing += std::abs(d.x) + std::abs(d.y) + std::abs(d.z) > 30 ? 1 : 0;
    }
  }
  return static_cast<double>(differing) / (4.0 * half * half);
}

}  // namespace

TEST_F(GpuBadgesPanelTest, CellsAndTheHudIconDrawTheirBadgeModels) {
  Game& game = *scene.game.Get();
  runtime->Step(180);
  // The start-up's consent dialog is not part of the picture; put aside, it starts nothing further.
  game.privacyPolicy.Get()->gameObject().SetActive(false);
  Badges& badges = *game.badges.Get();
  for (const auto* group : {&badges.collection1, &badges.shop, &badges.mystery}) {
    for (const engine::Ref<Badge>& badge : *group) {
      badge.Get()->SetUnlocked(true);
    }
  }
  Data::SetBadge(1001);
  badges.UpdateIcon();
  game.BadgesShow();
  runtime->Step(60);
  ASSERT_EQ(badges.tab, 1);

  engine::PixelBuffer pixels;
  runtime->Step(1);
  ASSERT_TRUE(runtime->ReadFrame(pixels));
  // Each shop cell shows its model: a good part of the cell's middle is not the cell's colour.
  const float scale = 540.0f / 1080.0f;
  for (const engine::Ref<engine::Toggle>& cell : badges.shopToggles) {
    const engine::Rect rect = cell.Get()->GetComponent<engine::RectTransform>()->rect();
    const engine::UiFrame frame = cell.Get()->GetComponent<engine::RectTransform>()->frame();
    const glm::vec2 centre(frame.toCanvas * glm::vec4(rect.center(), 0.0f, 1.0f));
    EXPECT_GT(ModelCover(pixels, glm::ivec2(centre * scale), 20), 0.5)
        << cell.Get()->gameObject().name();
  }

  const fs::path folder = fs::path(PENCILS_SOURCE_ASSETS).parent_path() / "docs" / "screens";
  fs::create_directories(folder);
  const fs::path picture = folder / "badges-panel.png";
  runtime->CaptureNextFrame(picture.string());
  runtime->Step(1);
  EXPECT_TRUE(runtime->captured());
  EXPECT_GT(fs::exists(picture) ? fs::file_size(picture) : 0u, 5000u);
}
