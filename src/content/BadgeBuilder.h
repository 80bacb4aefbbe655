#pragma once

#include "content/ContentBuilder.h"
#include "content/ContentDefinitions.h"

class Badges;

// Builds the badge templates of badges.json under the templates' root and gives the badges panel
// its three groups and the quality materials, one per score mark. Each group has its
// own simple model: a round medal for collection badges, a five-pointed star for shop badges and
// a cut gem for mystery badges; a badge with "sparkle" carries a small looping particle effect.
class BadgeBuilder {
 public:
  static void Build(const Content& content, const ContentTemplates& templates, Badges& badges);
};
