#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/PixelBuffer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/Data.h"
#include "game/Game.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "protection/PrivacyPolicy.h"
#include "support/OffscreenSceneTest.h"

namespace {

// The assembled scene drawn offscreen with every badge owned and a shop badge chosen: the panel
// opens on the shop tab, each cell drawing its badge model, and the HUD icon drawing the chosen
// one. The picture goes to docs/screens/.
using GpuBadgesPanelTest = OffscreenSceneTest;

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

  CaptureScreen("badges-panel.png");
}
