#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"

namespace plugin {

// Keeps the root canvas on its object measured in density-independent pixels, as a phone's ad
// views are: the window is taken for a phone of its size, whose shorter side is kPhoneWidth dp
// wide whichever way it is turned. A placeholder sized in these units keeps its height in dp at
// every window shape instead of growing with the window's width.
class DensityCanvas final : public engine::Cloneable<DensityCanvas, engine::Behaviour> {
 public:
  static constexpr float kPhoneWidth = 360.0f;

  DensityCanvas();

 protected:
  void Awake() override;
  // The window may turn between frames; the canvas follows before anything is drawn.
  void Update() override;

 private:
  void Fit();
};

}  // namespace plugin
