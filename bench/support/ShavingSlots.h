#pragma once

#include <cstddef>
#include <vector>

#include "crafting/Craftable.h"
#include "crafting/Pencil.h"

namespace bench {

// The shaving in every slot of every part, to tell the frames in which the same shavings only
// grew from those in which one was thrown or a new one started.
using ShavingSlots = std::vector<const Spiral*>;

inline void ReadShavingSlots(const Pencil& pencil, ShavingSlots& slots) {
  std::size_t n = 0;
  for (const auto& part : pencil.parts) {
    for (const auto& slot : part.Get()->spirals) {
      slots[n++] = slot.Get();
    }
  }
}

}  // namespace bench
