#pragma once

namespace engine {

// Runs frames on the real clock until Loop::RequestQuit, sleeping between frames to honour
// Time::targetFrameRate when it is positive.
class RealtimeDriver {
 public:
  void Run();
};

}  // namespace engine
