#pragma once

#include <string_view>
#include <vector>

#include "content/ContentDefinitions.h"
#include "content/ContentProblem.h"

// The rules the content must keep before anything is built from it: ring and angle counts,
// shared ring spacing, cutter steps and edges, shaving directions, names that cannot collide
// with progress keys, targets the player can reach, score marks and translated names. Whether
// every pencil can actually be carved to its target and whether the colour variants stay apart
// for colour-blind players are the content tool's designer checks, never start-up's.
class ContentChecker {
 public:
  // A shaving with fewer columns is thrown at its first move instead of curling.
  static constexpr int kMinShavingColumns = 4;
  // The turning contact holds while the down-facing vertex stays this close to the edge point.
  static constexpr float kContactTolerance = 0.01f;
  // Bounds no content can need, on what the builder and carving allocate from products of
  // authored values: vertices of one part, of every template together, edge points of a cutter
  // and columns of a shaving.
  static constexpr int kMostPartVertices = 65536;
  static constexpr int kMostTemplateVertices = 4194304;
  static constexpr int kMostEdgePoints = 1024;
  static constexpr int kMostShavingColumns = 1024;

  // translations: the translation table's text, or empty to skip the translated-name rule.
  static std::vector<ContentProblem> Check(const Content& content,
                                           std::string_view translations = {});

  // The ring spacing of a part: its carvable length over the carvable rings.
  static float RingSpacing(const PartDefinition& part);
  // Edge points of a cutter: the nearest integer to size.x / step (halves to even), plus 1.
  // Defined for a positive step within kMostEdgePoints of the edge length.
  static int EdgePoints(const CutterDefinition& cutter);
  // Columns of the shortest shaving the random factors 0.75 … 1.5 can give.
  static int ShortestShavingColumns(const PartDefinition& part);
};
