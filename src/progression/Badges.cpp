#include "progression/Badges.h"

Badge* Badges::GetBadge(int) const {
  return nullptr;
}
