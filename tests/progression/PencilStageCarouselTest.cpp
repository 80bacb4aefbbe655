/*
 * Checks how the carousel of blank pencils is laid out, first as built and then as the ring turns.
 * The first test builds it again and compares the pose, materials, label and price of each blank
 * with values worked out from its index. The second turns the ring and checks that the blank
 * facing the player lands where the chosen pencil stands. Both rely on one numbering: index k
 * belongs to set k / 5 and colour k % 5, and sits at -24 × k degrees on the ring.
 */
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "crafting/Craftable.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshRenderer.h"
#include "progression/PencilStageFixture.h"

namespace {

// Compares component by component with a tolerance of 0.001, so a failure names the axis that is
// off; what says which blank was being checked.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << ", component " << i;
  }
}

// Returns the address of the shared material, so the tests check that a blank uses the very same
// material object and not just an equal one.
const engine::Material* MaterialOf(const Pencil& pencil, std::size_t part) {
  return pencil.parts[part].Get()->rend.Get()->sharedMaterial().get();
}

}  // namespace

// Built again over the fixture's carousel, which the rebuild replaces.
TEST_F(PencilStageTest, CarouselIsBuiltFromEverySetsBlankInEachColourWithItsPrice) {
  ContentBuilder::CreateColors(content, templates, *stage);
  ASSERT_EQ(stage->pencils.size(), 15u);
  ASSERT_EQ(stage->costs.size(), 15u);
  // Fifteen blanks share the full circle: 360 / 15 = 24 degrees each.
  EXPECT_FLOAT_EQ(stage->turn, 24.0f);
  // The first colour of each set carries the set's name instead of a price; the other four cost
  // 200 × (k / 5 + 1), so k = 7 gives $400.
  const std::string texts[] = {"Unlock Meadow",  "$200", "$200", "$200", "$200",
                               "Unlock Harbour", "$400", "$400", "$400", "$400",
                               "Unlock Ember",   "$600", "$600", "$600", "$600"};
  for (int k = 0; k < 15; ++k) {
    const SetTemplate& set = templates.sets[static_cast<std::size_t>(k / 5)];
    const auto colour = static_cast<std::size_t>(k % 5);
    const Pencil& blank = Blank(k);
    const engine::Transform& pose = blank.transform();
    ASSERT_EQ(pose.parent(), stage->pencilsParent.Get()) << k;
    // Blank 0 sits 10 units in front of the ring's centre, and the others are that point turned by
    // -24 × k degrees about the vertical axis.
    ExpectNear(
        pose.localPosition(),
        engine::Euler(0.0f, -24.0f * static_cast<float>(k), 0.0f) * glm::vec3(0.0f, 0.0f, -10.0f),
        "position of blank " + std::to_string(k));
    const glm::quat lying = engine::Euler(0.0f, -24.0f * static_cast<float>(k), 90.0f);
    // Two axes are enough to fix a rotation. Comparing them avoids a false failure from
    // quaternions, where q and -q stand for the same turn.
    ExpectNear(pose.localRotation() * glm::vec3(1, 0, 0), lying * glm::vec3(1, 0, 0),
               "length axis of blank " + std::to_string(k));
    ExpectNear(pose.localRotation() * glm::vec3(0, 0, 1), lying * glm::vec3(0, 0, 1),
               "forward of blank " + std::to_string(k));
    // Parts 0 and 2 take the colour's own materials while part 1 keeps the one of the set's basic
    // pencil. For k = 7 that is entry 2 in the lists of set 1.
    EXPECT_EQ(MaterialOf(blank, 0), set.colors[colour].get()) << k;
    EXPECT_EQ(MaterialOf(blank, 1), MaterialOf(*set.basicPencil.Get(), 1)) << k;
    EXPECT_EQ(MaterialOf(blank, 2), set.rods[colour].get()) << k;
    const engine::WorldText& label = *stage->costs[static_cast<std::size_t>(k)].Get();
    EXPECT_EQ(label.transform().parent(), &pose) << k;
    EXPECT_EQ(label.transform().localPosition(), glm::vec3(0.0f, 0.0f, -1.5f)) << k;
    EXPECT_EQ(label.text, texts[k]);
  }
  for (std::size_t i = 0; i < templates.sets.size(); ++i) {
    for (const auto& shelved : templates.sets[i].pencils) {
      // The pencils on the shelf start with the first colour of their set: variants 0, 5 and 10.
      EXPECT_EQ(shelved.Get()->shape, static_cast<int>(5 * i))
          << shelved.Get()->gameObject().name();
    }
  }
  // The centre lies 10 units behind the pencil's place, which cancels the -10 of blank 0 and puts
  // that blank exactly there.
  ExpectNear(stage->pencilsParent.Get()->position(),
             content.scene.pencilStagePosition + glm::vec3(0.0f, 0.0f, 10.0f), "ring centre");
  // The replaced blanks are counted only after another frame has run; 15 children then means that
  // none of them remain beside the new ones.
  RunTo(frameCount + 1);
  EXPECT_EQ(stage->pencilsParent.Get()->childCount(), 15) << "the first build's blanks are gone";
}

// The layout's promise: the ring turned by k slots brings blank k to where the chosen pencil
// stands, lying on its side as the intro lays the shelf's pencil.
TEST_F(PencilStageTest, RingTurnedByKSlotsBringsBlankKToThePencilsPlace) {
  EXPECT_FLOAT_EQ(stage->radius, content.scene.pencilStageRadius);
  EXPECT_EQ(stage->pencilPosition, content.scene.pencilStagePosition);
  for (int k = 0; k < 15; ++k) {
    // The ring's +24 × k cancels the blank's own -24 × k: for k = 5, 120 - 120 leaves no turn
    // about the vertical axis.
    SetRingAngle(24.0f * static_cast<float>(k));
    const engine::Transform& pose = Blank(k).transform();
    ExpectNear(pose.position(), stage->pencilPosition, "blank " + std::to_string(k));
    // With the two turns cancelled only the 90 degree roll is left, which points the length axis
    // straight up and leaves the forward axis alone.
    ExpectNear(pose.rotation() * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0),
               "length axis of blank " + std::to_string(k));
    ExpectNear(pose.rotation() * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1),
               "forward of blank " + std::to_string(k));
  }
}
