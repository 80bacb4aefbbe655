#pragma once

namespace engine {

// How a looping tween starts its next loop: from its start again, by playing backwards (each
// one-way pass counts as a loop), or from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

// How a rotation tween to Euler angles gets there. Fast takes the short way on each axis on its
// own; FastBeyond360 goes the literal difference (to 720 spins twice); the axis-add modes treat
// the angles as a turn added about the object's own (local) or the world's axes.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd, WorldAxisAdd };

}  // namespace engine
