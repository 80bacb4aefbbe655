/*
 * Checks what the content builder makes of the shipped definitions: the depth offset each material
 * ends up with and the values a set template takes over. The fixture reads the content folder
 * afresh for each test into its own Content, which a test may edit before handing it to Build. The
 * assertions then look at the templates that come back.
 */
#include "content/ContentBuilder.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/ContentFolder.h"
#include "content/ContentReader.h"
#include "crafting/Craftable.h"
#include "crafting/Pencil.h"
#include "engine/core/Loop.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Set.h"

namespace {

class ContentBuilderOffsets : public testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Reset();
    content_ = ContentReader::ReadFolder(AssetsFolder() / "content");
    // A fatal failure here skips the test body, which lets the tests index sets[0] without a check
    // of their own.
    ASSERT_FALSE(content_.sets.empty());
  }
  void TearDown() override { engine::Loop::Reset(); }

  float OffsetOf(const ContentTemplates& templates, const std::string& name) const {
    // at() throws on a name that has no template, so a missing material fails the test.
    return templates.materials.at(name)->depthOffset;
  }

  Content content_;
};

TEST_F(ContentBuilderOffsets, EachPartIsPushedBackByItsDistanceFromTheCore) {
  const ContentTemplates templates = ContentBuilder::Build(content_);
  for (const SetDefinition& set : content_.sets) {
    // Every variant, not only the one the templates are drawn in.
    for (std::size_t k = 0; k < set.colors.size(); ++k) {
      EXPECT_EQ(OffsetOf(templates, set.colors[k]), 2.0f) << set.colors[k];
      EXPECT_EQ(OffsetOf(templates, set.rods[k]), 0.0f) << set.rods[k];
    }
    EXPECT_EQ(OffsetOf(templates, content_.FindBody(set.body)->wood), 1.0f) << set.body;
  }
  const Pencil& pencil = *templates.sets[0].pencils[0].Get();
  ASSERT_EQ(pencil.parts.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Craftable& part = *pencil.parts[i].Get();
    // The expected offset falls by one per part: 2 for part 0, 1 for part 1 and 0 for part 2.
    EXPECT_EQ(part.rend.Get()->sharedMaterial()->depthOffset, 2.0f - static_cast<float>(i)) << i;
  }
}

// Whichever position comes first while building, the larger offset stays.
TEST_F(ContentBuilderOffsets, MaterialAtTwoPositionsKeepsTheLargerOffset) {
  SetDefinition& set = content_.sets[0];
  const std::string wood = content_.FindBody(set.body)->wood;
  const std::string rod = set.rods[4];
  // The wood now also stands where a rod gets 0 and must keep its 1. The rod from slot 4 becomes a
  // colour as well, so of 0 and 2 it must keep 2.
  set.rods[1] = wood;
  set.colors[3] = rod;
  const ContentTemplates templates = ContentBuilder::Build(content_);
  EXPECT_EQ(OffsetOf(templates, wood), 1.0f);
  EXPECT_EQ(OffsetOf(templates, rod), 2.0f);
}

// The shelf copies a set template, so the template itself carries its pencils and tunables.
TEST_F(ContentBuilderOffsets, SetTemplateCarriesItsPencilsMaterialsAndTunables) {
  SetDefinition& definition = content_.sets[0];
  definition.step = 2.5f;
  definition.selectTime = 0.75f;
  definition.moveSelected = glm::vec3(1.0f, 2.0f, 3.0f);
  const ContentTemplates templates = ContentBuilder::Build(content_);
  const SetTemplate& entry = templates.sets[0];
  const Set& set = *entry.set.Get();
  EXPECT_EQ(set.step, 2.5f);
  EXPECT_EQ(set.selectTime, 0.75f);
  EXPECT_EQ(set.moveSelected, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(set.pencils, entry.pencils);
  EXPECT_EQ(set.basicPencil, entry.basicPencil);
  EXPECT_EQ(set.colors, entry.colors);
  EXPECT_EQ(set.rods, entry.rods);
}

}  // namespace
