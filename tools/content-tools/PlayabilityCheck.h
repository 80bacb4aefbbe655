#pragma once

#include <vector>

#include "content/ContentBuilder.h"
#include "content/ContentDefinitions.h"
#include "content/ContentProblem.h"

// Plays every shelf pencil the plainest way a player can: each phase's cutter is moved straight
// up to its target under the turning pencil (flat-face phases then turn the pencil over the
// resting cutter for their other faces, as the Cut stage does), the highlight measures what is
// left, and after the last phase the pencil is scored against its target. A pencil is playable
// when every phase leaves less than nextArea highlighted and the result scores 100.
//
// It carves copies in the current scene, so it runs before the scene has a game controller or
// effects: with them, the copies would throw shavings and play sounds.
class PlayabilityCheck {
 public:
  struct Result {
    std::vector<float> areas;  // highlighted area left after each phase's stroke
    int score = 0;
    bool breaks = false;  // some stroke rose past the stage's break height
  };

  // blank: the basic pencil of the colour variant the round is carved from, which may be any
  // set's (the carousel offers them all for every pencil). tutorial: the pencil is held where the
  // tutorial round holds it. shortfall: how far below its target (world units) each stroke stops,
  // the hand of a player who lifts the finger early.
  static Result Play(const SceneValues& scene, const Pencil& blank, const Pencil& pencil,
                     bool tutorial = false, float shortfall = 0.0f);
  // Whether the stage holds the pencil of this set and slot where the tutorial holds it.
  static bool Tutorial(std::size_t set, std::size_t pencil);
  static std::vector<ContentProblem> Check(const Content& content,
                                           const ContentTemplates& templates);
};
