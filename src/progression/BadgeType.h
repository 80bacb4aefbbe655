#pragma once

// The three groups of badges. A badge's code is 1000 × group + its position in the group.
enum class BadgeType : int {
  Collection = 0,
  Shop = 1,
  Mystery = 2,
};
