#include <gtest/gtest.h>

#include "content-tools/PlayabilityCheck.h"
#include "content/ContentBuilder.h"
#include "content/ContentFolder.h"
#include "content/ContentReader.h"
#include "crafting/Pencil.h"
#include "engine/core/Loop.h"

namespace {

// The score marks against the simulated hand on every shipped pencil: a careful player, who
// pushes each cutter right up to its target, earns the gold mark whichever set's colours the
// pencil is carved from (the carousel offers them all, and a pencil late in its set rolls past
// its own set's colours); a sloppy one, who lifts the finger early (a little or a whole unit
// short of every target), still passes. A push past the target breaks the pencil, so an early
// lift is the sloppy stroke that survives.
TEST(ScoreMarks, ACarefulPlayerGetsThreeStarsFromEveryBlankAndASloppyOnePasses) {
  engine::Loop::Reset();
  const Content content = ContentReader::ReadFolder(AssetsFolder() / "content");
  const ContentTemplates templates = ContentBuilder::Build(content);
  const std::vector<int>& marks = content.scene.thresholds;
  ASSERT_GE(marks.size(), 3u);
  for (std::size_t s = 0; s < templates.sets.size(); ++s) {
    const SetTemplate& set = templates.sets[s];
    for (std::size_t p = 0; p < set.pencils.size(); ++p) {
      const Pencil& pencil = *set.pencils[p].Get();
      const bool tutorial = PlayabilityCheck::Tutorial(s, p);
      for (const SetTemplate& colours : templates.sets) {
        const Pencil& blank = *colours.basicPencil.Get();
        EXPECT_GE(PlayabilityCheck::Play(content.scene, blank, pencil, tutorial).score,
                  marks.back())
            << pencil.name() << ", careful, from " << blank.name();
      }
      for (const float shortfall : {0.3f, 1.0f}) {
        const PlayabilityCheck::Result sloppy = PlayabilityCheck::Play(
            content.scene, *set.basicPencil.Get(), pencil, tutorial, shortfall);
        EXPECT_FALSE(sloppy.breaks) << pencil.name();
        EXPECT_GE(sloppy.score, marks.front()) << pencil.name() << ", " << shortfall << " short";
      }
    }
  }
  engine::Loop::Reset();
}

}  // namespace
