#include "content-tools/PlayabilityCheck.h"

#include <string>

#include <gtest/gtest.h>

#include "content/ContentBuilder.h"
#include "content/ContentFolder.h"
#include "content/ContentReader.h"
#include "crafting/Craftable.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/Set.h"

namespace {

class Playability : public testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    content_ = ContentReader::ReadFolder(AssetsFolder() / "content");
    templates_ = ContentBuilder::Build(content_);
  }
  void TearDown() override { engine::Loop::Reset(); }

  Content content_;
  ContentTemplates templates_;
};

TEST_F(Playability, EveryShippedPencilCarvesToItsTargetAndScores100) {
  for (const ContentProblem& problem : PlayabilityCheck::Check(content_, templates_)) {
    ADD_FAILURE() << problem.Message();
  }
}

TEST_F(Playability, EveryPhaseLeavesAlmostNothingHighlighted) {
  const SetTemplate& set = templates_.sets[1];
  for (const auto& pencil : set.pencils) {
    PlayabilityCheck::Result result =
        PlayabilityCheck::Play(content_.scene, *set.basicPencil.Get(), *pencil.Get());
    ASSERT_EQ(result.areas.size(), pencil.Get()->cutters.size());
    for (float area : result.areas) {
      EXPECT_LT(area, 0.5f * content_.scene.nextArea) << pencil.Get()->name();
    }
  }
}

// The simulated hand is held in by the stage's drag limits, with the pencil where the stage holds
// it: here the pencil is moved so far toward -x that the first pencil's target still lies inside
// the limits in an ordinary round but 0.7 beyond them in the tutorial, 1.5 further left.
TEST_F(Playability, StrokesStayWithinTheDragLimitsWhereTheTutorialHoldsThePencil) {
  SceneValues scene = content_.scene;
  scene.pencilPosition.x = -11.0f;
  const SetTemplate& set = templates_.sets[0];
  const Pencil& sprout = *set.pencils[0].Get();
  ASSERT_EQ(sprout.cutters.size(), 1u);
  const Pencil& blank = *set.basicPencil.Get();
  EXPECT_LT(PlayabilityCheck::Play(scene, blank, sprout, false).areas[0], scene.nextArea);
  EXPECT_GE(PlayabilityCheck::Play(scene, blank, sprout, true).areas[0], scene.nextArea);
}

// A target that asks for a cut no phase makes cannot be reached by playing the phases: here the
// core of the first pencil is cut away over twenty rings in the middle of the target.
TEST_F(Playability, ATargetCarvedBeyondThePhasesIsReported) {
  Craftable& core = *templates_.sets[0].pencils[0].Get()->parts[2].Get();
  std::vector<glm::vec3>& target = core.GetVertices();
  for (int i = 20; i < 40; ++i) {
    for (int j = 0; j < core.count.y; ++j) {
      target[static_cast<std::size_t>(core.I(i, j))] = glm::vec3(core.step * float(i - 1), 0, 0);
    }
  }
  core.UpdateMesh(true);

  // Once from its own colours and once from each other set's, whose blanks it may be carved from.
  std::vector<ContentProblem> problems = PlayabilityCheck::Check(content_, templates_);
  ASSERT_EQ(problems.size(), content_.sets.size());
  for (const ContentProblem& problem : problems) {
    EXPECT_EQ(problem.file, "sets.json");
    EXPECT_EQ(problem.entry, "set Meadow, pencil Sprout");
    EXPECT_NE(problem.rule.find("not 100"), std::string::npos) << problem.Message();
  }
  EXPECT_NE(problems[0].rule.find("colours of set Harbour"), std::string::npos)
      << problems[0].Message();
}

TEST_F(Playability, TemplatesAreInactiveWithTheirShelfLayoutAndCraftedTargets) {
  EXPECT_FALSE(templates_.root.Get()->activeInHierarchy());
  ASSERT_EQ(templates_.sets.size(), content_.sets.size());
  const SetTemplate& meadow = templates_.sets[0];
  const SetDefinition& definition = content_.sets[0];
  ASSERT_EQ(meadow.pencils.size(), definition.pencils.size());
  const float n = static_cast<float>(definition.pencils.size());
  for (std::size_t i = 0; i < meadow.pencils.size(); ++i) {
    const Pencil& pencil = *meadow.pencils[i].Get();
    EXPECT_EQ(pencil.name(), definition.pencils[i].name);
    EXPECT_FLOAT_EQ(pencil.transform().localPosition().y,
                    definition.step * (n - 1) / 2 - definition.step * static_cast<float>(i));
    EXPECT_EQ(pencil.cutters.size(), definition.pencils[i].cutters.size());
    ASSERT_EQ(pencil.parts.size(), 3u);
    const Craftable& core = *pencil.parts[2].Get();
    const Craftable& basicCore = *meadow.basicPencil.Get()->parts[2].Get();
    // The sharpened or shaped target differs from the uncarved core somewhere.
    float delta = core.ComputeDelta(*basicCore.mesh);
    EXPECT_GT(delta, 0.0f) << pencil.name();
  }
  EXPECT_EQ(meadow.colors.size(), 5u);
  EXPECT_EQ(meadow.basicPencil.Get()->cutters.size(), 0u);
}

}  // namespace
