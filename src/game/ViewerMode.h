#pragma once

#include <cstdint>

// The camera's framings, one per stage.
enum class ViewerMode : std::int32_t { Set = 0, Pencil = 1, Cut = 2, Finish = 3 };
