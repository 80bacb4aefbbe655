#pragma once

#include <cstdint>

// How a cutter removes material. Turn spins the pencil and cuts every ring to a circle; the
// flat-face modes plane faces 360 / value degrees apart.
enum class CutterMode : std::int32_t {
  Turn = 0,
  OneSide = 1,
  TwoSide = 2,
  ThreeSide = 3,
  FourSide = 4,
  FiveSide = 5,
  SixSide = 6,
  SevenSide = 7,
  EightSide = 8,
};
