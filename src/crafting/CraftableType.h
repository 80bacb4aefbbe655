#pragma once

#include <cstdint>

// What a carvable part is made of; it chooses the dust the part gives off.
enum class CraftableType : std::int32_t {
  Color = 0,  // coloured lacquer, the outer coat
  Wood = 1,
  Rod = 2,  // the core, whose dust takes the colour band being cut
};
