#include "E2eFixture.h"
#include "crafting/Craftable.h"
#include "game/Set.h"

namespace {

class LaterSetRoundTest : public E2eTest {};

}  // namespace

// Every pencil before the third set's sixth is carved, so the shelf offers that one (Forge). A
// pencil never carved makes the carousel roll forward by its place in the set, which from the
// third set's first colour runs past the last colour of all and round to the first set's: the
// round is carved from another set's blank, whose meshes must still hold the pencil's rings, and
// the scripted player carves it onto every mark to a passing score.
TEST_F(LaterSetRoundTest, APencilCarvedFromAnotherSetsColoursStillPasses) {
  Autoplay player({.rounds = 1});
  Start(Folder("later"), nullptr);
  const auto& sets = game().sets1;
  ASSERT_GE(sets.size(), 3u);
  const ::Set& third = *sets[2].Get();
  ASSERT_GE(third.pencils.size(), 6u);
  for (std::size_t s = 0; s < 3; ++s) {
    const auto& pencils = sets[s].Get()->pencils;
    for (std::size_t p = 0; p < (s < 2 ? pencils.size() : 5u); ++p) {
      Data::Set(Data::PencilKey(pencils[p].Get()->gameObject().name()), 1);
    }
  }
  Data::SetPencil(5);  // where the shelf's choice stands after the fifth pencil's round
  const std::string name = third.pencils[5].Get()->gameObject().name();
  const int before = Data::money();

  Start(Folder("later"), &player);
  ASSERT_TRUE(StepUntil([&] { return game().stage == Stage::Cut; }, 240.0)) << player.doing();
  const Pencil& carved = *BasicBehaviour::pencil.Get();
  EXPECT_EQ(carved.gameObject().name(), name);
  EXPECT_LT(carved.shape, 10) << "the colours of an earlier set";
  for (const auto& part : carved.parts) {
    const Craftable& p = *part.Get();
    EXPECT_EQ(p.mesh->vertices().size(), static_cast<std::size_t>(p.verticesCount()))
        << "the blank's meshes hold the pencil's rings";
  }

  ASSERT_NO_FATAL_FAILURE(Autoplays(player, 300.0));
  EXPECT_TRUE(Data::GetBoolean(Data::PencilKey(name), false)) << "the round passed";
  EXPECT_GT(Data::money(), before);
}
