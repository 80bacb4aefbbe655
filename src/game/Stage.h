#pragma once

#include <cstdint>

// The four stages of a round, in the order Game::Next walks them.
enum class Stage : std::int32_t { Set = 0, Pencil = 1, Cut = 2, Finish = 3 };
