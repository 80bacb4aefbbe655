#pragma once

#include <cstddef>
#include <vector>

#include "progression/Badge.h"
#include "progression/Badges.h"

// Mystery badges only, owned as stored, with every award recorded.
class PrizeBadges : public engine::Cloneable<PrizeBadges, Badges> {
 public:
  Badge* GetBadge(int index) const override {
    const int position = index - 2 * groupSize;
    return position >= 0 && position < static_cast<int>(mystery.size())
               ? mystery[static_cast<std::size_t>(position)].Get()
               : nullptr;
  }
  // The first locked badge, so that the prize is known to the test.
  int GetRandomMistery() const override {
    for (std::size_t i = 0; i < mystery.size(); ++i) {
      if (!mystery[i].Get()->unlocked()) {
        return 2 * groupSize + static_cast<int>(i);
      }
    }
    return -1;
  }
  void UnlockAndSelect(int index) override {
    awarded.push_back(index);
    if (Badge* badge = GetBadge(index)) {
      badge->SetUnlocked(true);
    }
  }

  std::vector<int> awarded;
};
