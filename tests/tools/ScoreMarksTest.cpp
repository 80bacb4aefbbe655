#include <gtest/gtest.h>

#include "content-tools/PlayabilityCheck.h"
#include "content/ContentBuilder.h"
#include "content/ContentFolder.h"
#include "content/ContentReader.h"
#include "crafting/Pencil.h"
#include "engine/core/Loop.h"

namespace {

// The score marks against the simulated hand on every shipped pencil: a careful player, who
// pushes each cutter right up to its target, earns the gold mark; a sloppy one, who lifts the
// finger early (a little or a whole unit short of every target), still passes. A push past the
// target breaks the pencil, so an early lift is the sloppy stroke that survives.
TEST(ScoreMarks, ACarefulPlayerGetsThreeStarsAndASloppyOnePasses) {
  engine::Loop::Reset();
  const Content content = ContentReader::ReadFolder(AssetsFolder() / "content");
  const ContentTemplates templates = ContentBuilder::Build(content);
  const std::vector<int>& marks = content.scene.thresholds;
  ASSERT_GE(marks.size(), 3u);
  for (std::size_t s = 0; s < templates.sets.size(); ++s) {
    const SetTemplate& set = templates.sets[s];
    for (const auto& shelved : set.pencils) {
      const Pencil& pencil = *shelved.Get();
      const bool tutorial = s == 0;
      EXPECT_GE(PlayabilityCheck::Play(content.scene, set, pencil, tutorial).score, marks.back())
          << pencil.name() << ", careful";
      for (const float shortfall : {0.3f, 1.0f}) {
        const PlayabilityCheck::Result sloppy =
            PlayabilityCheck::Play(content.scene, set, pencil, tutorial, shortfall);
        EXPECT_FALSE(sloppy.breaks) << pencil.name();
        EXPECT_GE(sloppy.score, marks.front()) << pencil.name() << ", " << shortfall << " short";
      }
    }
  }
  engine::Loop::Reset();
}

}  // namespace
