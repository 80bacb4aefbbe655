/*
 * Carves a pencil against a template from first contact to final score, joining cutting, shavings,
 * highlight and scoring in one run. A template pencil is crafted with its own cutter and handed to
 * the played pencil as its target; then a second cutter is driven frame by frame to the same edge.
 * The highlighted area must shrink almost to nothing, the shavings must come and go, and the score
 * must be full.
 */
#include <algorithm>

#include "CraftingFixture.h"
#include "crafting/Highlight.h"
#include "crafting/Pencil.h"
#include "crafting/ShavingTemplate.h"
#include "crafting/Spiral.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/math/Rotation.h"
#include "game/Game.h"

namespace {

class CarvingScenario : public CraftingTest {
 protected:
  static Pencil& MakePencil(const char* name);
};

Pencil& CarvingScenario::MakePencil(const char* name) {
  auto& object = engine::Scene::current().CreateGameObject(name);
  auto& pencil = object.AddComponent<Pencil>();
  // Three parts of the same length with shrinking radii, so each lies inside the one before.
  for (const float radius : {1.0f, 0.8f, 0.6f}) {
    Craftable& part = MakePart({24, 10}, {2.0f, radius}, &object.transform());
    part.spiralRadius = 0.1f;
    pencil.parts.emplace_back(part);
  }
  auto& target = engine::Scene::current().CreateGameObject("Target");
  target.transform().SetParent(&object.transform(), false);
  pencil.targetFilter = target.AddComponent<engine::MeshFilter>();
  return pencil;
}

// The player pushes a turning cutter up into the spinning pencil until it reaches the template
// cutter's edge, holds it there, and lets go.
TEST_F(CarvingScenario, CutterDrivenToTheTargetEdgeScoresFull) {
  auto& game = engine::Scene::current().CreateGameObject("Game").AddComponent<Game>();
  // The shavings are copied from this template, so it must be set before the first cut.
  game.spiralPrefab = ShavingTemplate::Build();
  engine::HeadlessDriver driver;

  Pencil& basic = MakePencil("Template");
  auto& tools = engine::Scene::current().CreateGameObject("Tools");
  tools.transform().SetParent(&basic.transform(), false);
  basic.tools = tools;
  const Craftable& basicPart = *basic.parts[0].Get();
  Cutter& templateCutter = MakeCutter(basicPart, 4, -0.5f, 13, CutterMode::Turn, 2);
  templateCutter.transform().SetParent(&tools.transform());
  // The template has to be carved before Prepare and the shared target mesh take their shape from
  // it.
  basic.Craft();

  Pencil& pencil = MakePencil("Played");
  pencil.Prepare(basic, true);
  pencil.targetFilter.Get()->SetSharedMesh(basic.targetFilter.Get()->sharedMesh());
  BasicBehaviour::pencil = pencil;

  auto& band = engine::Scene::current().CreateGameObject("Highlight");
  auto& highlight = band.AddComponent<Highlight>();
  highlight.filter = band.AddComponent<engine::MeshFilter>();
  highlight.rend = band.AddComponent<engine::MeshRenderer>();
  driver.Step();
  highlight.Show(templateCutter);
  const float startArea = highlight.area;
  EXPECT_GT(startArea, 0.0f);

  Cutter& cutter = MakeCutter(*pencil.parts[0].Get(), 4, -1.3f, 13, CutterMode::Turn, 2);
  float height = -1.3f;
  float angle = 0.0f;
  float carvedWidth = 0.0f;
  int mostShavings = 0;
  for (int frame = 0; frame < 300; ++frame) {
    // The cutter climbs 0.8 units from -1.3 to -0.5 at 0.004 a frame, about 200 frames, and the
    // remaining 100 hold it at the edge so every side of the pencil passes it.
    height = std::min(height + 0.004f, -0.5f);
    Place(cutter, *pencil.parts[0].Get(), 4, height);
    for (const auto& part : pencil.parts) {
      carvedWidth += part.Get()->Cut(cutter, 6.0f);
      const auto& slots = part.Get()->spirals;
      mostShavings = std::max(
          mostShavings, static_cast<int>(std::count_if(slots.begin(), slots.end(),
                                                       [](const auto& s) { return s.IsAlive(); })));
    }
    // The pencil turns by the same 6 degrees that were passed to Cut; over 300 frames that makes
    // five full turns.
    angle += 6.0f;
    pencil.transform().SetLocalRotation(engine::Euler(angle, 0, 0));
    driver.Step();
  }
  EXPECT_GT(carvedWidth, 0.0f);
  EXPECT_GE(mostShavings, 2) << "both segments peeled";
  EXPECT_LT(highlight.area, startArea * 0.05f);

  for (const auto& part : pencil.parts) {
    // Ends the cut, so that the shavings still attached can fall and expire during the wait below.
    part.Get()->StopCut();
  }
  driver.StepSeconds(3.5);
  EXPECT_EQ(engine::FindObjectsOfType<Spiral>().size(), 1u) << "only the template is left";

  // Scoring compares the pencil unturned, so the rotation is set back exactly, without rounding
  // left from the spin.
  pencil.transform().SetLocalRotation(glm::identity<glm::quat>());
  pencil.ComputeScore();
  EXPECT_EQ(pencil.score, 100);
}

}  // namespace
