#include "crafting/Highlight.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "crafting/BandShader.h"
#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "crafting/Pencil.h"
#include "engine/anim/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/Accessibility.h"
#include "game/Data.h"

namespace {

constexpr int kEdgePoints = 21;

// A current pencil with its axis at height 2 and one round part of radius 1 whose rings lie 0.1
// apart (ring i at x = 0.1·(i − 1), rings 3 … 31 carvable), the highlight at the origin, and a
// straight 21-point cutter 0.1 apart.
class HighlightTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    auto& scene = engine::Scene::current();

    auto& pencilObject = scene.CreateGameObject("Pencil");
    pencilObject.transform().SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    pencil = &pencilObject.AddComponent<Pencil>();
    auto& partObject = scene.CreateGameObject("Part");
    partObject.transform().SetParent(&pencilObject.transform(), false);
    part = &partObject.AddComponent<Craftable>();
    part->size = glm::vec2(3.0f, 1.0f);
    part->count = glm::ivec2(33, 8);
    part->shape = engine::Curve({engine::Keyframe(0.0f, 1.0f)});
    part->Generate();
    pencil->parts = {part};
    BasicBehaviour::pencil = pencil;

    auto& highlightObject = scene.CreateGameObject("Highlight");
    highlight = &highlightObject.AddComponent<Highlight>();
    highlight->filter = highlightObject.AddComponent<engine::MeshFilter>();
    auto& renderer = highlightObject.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
    highlight->rend = renderer;

    auto& cutterObject = scene.CreateGameObject("Cutter");
    cutter = &cutterObject.AddComponent<Cutter>();
    cutter->count = kEdgePoints;
    cutter->step = 0.1f;
    for (int p = 0; p < kEdgePoints; ++p) {
      cutter->shape.emplace_back(0.1f * static_cast<float>(p), 0.0f, 0.0f);
    }
    driver.Step();
  }
  void TearDown() override { engine::Loop::Reset(); }

  // Places the cutter's first edge point at (x, y) and shows the band for it.
  void ShowAt(float x, float y) {
    cutter->transform().SetPosition(glm::vec3(x, y, 0.0f));
    highlight->Show(*cutter);
  }

  float Opacity() const { return highlight->rend.Get()->material()->color().w; }

  engine::HeadlessDriver driver{0.02};
  Pencil* pencil = nullptr;
  Craftable* part = nullptr;
  Highlight* highlight = nullptr;
  Cutter* cutter = nullptr;
};

}  // namespace

TEST_F(HighlightTest, RegistersItselfOnWakeAndIsHiddenOnceStarted) {
  EXPECT_EQ(BasicBehaviour::highlight.Get(), highlight);
  EXPECT_FALSE(highlight->gameObject().activeSelf());
}

TEST_F(HighlightTest, TheBandSpansTheCutterEdgeWithTwoRowsOfPoints) {
  ShowAt(0.5f, 1.5f);
  EXPECT_TRUE(highlight->gameObject().activeSelf());
  EXPECT_EQ(highlight->count, kEdgePoints);
  EXPECT_FLOAT_EQ(highlight->step, 0.1f);
  ASSERT_EQ(highlight->vertices.size(), static_cast<std::size_t>(2 * kEdgePoints));
  ASSERT_EQ(highlight->filter.Get()->sharedMesh(), highlight->mesh);
  EXPECT_EQ(highlight->mesh->triangles().size(), static_cast<std::size_t>(6 * (kEdgePoints - 1)));
  EXPECT_EQ(highlight->mesh->vertices(), highlight->vertices);
  for (int p = 0; p < kEdgePoints; ++p) {
    const glm::vec3 edge = highlight->vertices[static_cast<std::size_t>(kEdgePoints + p)];
    EXPECT_NEAR(edge.x, 0.5f + 0.1f * static_cast<float>(p), 1e-5f);
    EXPECT_FLOAT_EQ(edge.y, 1.5f);
    EXPECT_FLOAT_EQ(highlight->vertices[static_cast<std::size_t>(p)].y, 1.0f)
        << "the lower row follows the surface, one radius under the axis";
  }
}

TEST_F(HighlightTest, TheAreaIsTheTrapezoidSumOfTheGapOverCarvableRings) {
  struct Case {
    const char* name;
    float x;  // of the first edge point; ring = x / 0.1 + 1
    float y;
    float area;
  };
  const Case cases[] = {
      // 0.5 · 0.1 · 20: both ends count half.
      {"constant gap of 0.5 over 21 points", 0.5f, 1.5f, 1.0f},
      {"edge below the surface", 0.5f, 0.9f, 0.0f},
      {"edge exactly on the surface", 0.5f, 1.0f, 0.0f},
      // Rings −4 … 16: points 0 … 6 fall before ring 3, 13 full points and the half last.
      {"band starting before the carvable rings", -0.5f, 1.5f, 0.675f},
      // Rings 21 … 41: points over rings 32 and beyond are outside.
      {"band running past the carvable rings", 2.0f, 1.5f, 0.5f * 0.1f * 10.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAt(c.x, c.y);
    EXPECT_NEAR(highlight->area, c.area, 1e-5f);
    for (int p = 0; p < kEdgePoints; ++p) {
      EXPECT_LE(highlight->vertices[static_cast<std::size_t>(p)].y,
                highlight->vertices[static_cast<std::size_t>(kEdgePoints + p)].y)
          << "never above the edge";
    }
  }
}

TEST_F(HighlightTest, TheBandFollowsWhateverRadiusFacesDownEachFrame) {
  ShowAt(0.5f, 1.5f);
  // Plane the face of angle index 0, which faces down, to 0.7 from the axis.
  std::vector<glm::vec3>& v = part->GetVertices();
  for (int i = 2; i < part->count.x - 1; ++i) {
    v[static_cast<std::size_t>(part->I(i, 0))].y = -0.7f;
  }
  driver.Step();
  EXPECT_NEAR(highlight->area, 0.2f * 0.1f * 20.0f, 1e-5f);

  // Turning the part by one angle step brings the uncut index 7 to the bottom.
  part->transform().SetLocalEulerAngles(glm::vec3(part->turn, 0.0f, 0.0f));
  driver.Step();
  EXPECT_NEAR(highlight->area, 1.0f, 1e-5f);
}

TEST_F(HighlightTest, ThePulseFadesBetweenFaintAndStrongUntilHidden) {
  // The fade starts in the tween pass after Show and the stepping overshoots by a frame or two.
  constexpr float kFrames = 0.05f;
  highlight->fadeTime = 1.0f;
  ShowAt(0.5f, 1.5f);
  EXPECT_FLOAT_EQ(Opacity(), 0.2f);
  const glm::vec4 white = highlight->rend.Get()->material()->color();
  EXPECT_EQ(glm::vec3(white), glm::vec3(1.0f));

  driver.StepSeconds(1.0);
  EXPECT_NEAR(Opacity(), 0.8f, kFrames);
  driver.StepSeconds(0.5);
  EXPECT_NEAR(Opacity(), 0.5f, kFrames);
  driver.StepSeconds(0.5);
  EXPECT_NEAR(Opacity(), 0.2f, kFrames) << "back and forth";

  driver.StepSeconds(0.5);
  highlight->Hide();
  EXPECT_FALSE(highlight->gameObject().activeSelf());
  const float held = Opacity();
  driver.StepSeconds(0.5);
  EXPECT_EQ(Opacity(), held) << "the fade stops with the highlight";
  const float area = highlight->area;
  EXPECT_GT(area, 0.0f) << "the area is kept while hidden";
}

// The colour-blind-safe band keeps the pulse and only changes its paint and pattern; switched off
// again, the next phase's band is white and plain.
TEST_F(HighlightTest, TheSafeBandIsPaintedAndStripedWithTheSamePulse) {
  Data::Clear();
  Accessibility::SetSafeBand(true);
  highlight->fadeTime = 1.0f;
  ShowAt(0.5f, 1.5f);
  const engine::Material& material = *highlight->rend.Get()->material();
  EXPECT_EQ(material.shader().name(), BandShader::kName);
  EXPECT_EQ(material.GetFloat(BandShader::kStripes), 1.0f);
  EXPECT_EQ(glm::vec3(material.color()), highlight->safeColor);
  EXPECT_FLOAT_EQ(material.color().w, 0.2f);
  driver.StepSeconds(1.0);
  EXPECT_NEAR(Opacity(), 0.8f, 0.05f);

  Accessibility::SetSafeBand(false);
  ShowAt(0.5f, 1.5f);
  EXPECT_EQ(material.GetFloat(BandShader::kStripes), 0.0f);
  EXPECT_EQ(glm::vec3(material.color()), glm::vec3(1.0f));
  Data::Clear();
}
