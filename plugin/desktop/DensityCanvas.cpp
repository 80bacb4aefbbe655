#include "desktop/DensityCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace plugin {

DensityCanvas::DensityCanvas() {
  AddFrameCalls(engine::FrameCalls::Update);
}

void DensityCanvas::Awake() {
  Fit();
}

void DensityCanvas::Update() {
  Fit();
}

void DensityCanvas::Fit() {
  engine::Canvas* canvas = gameObject().GetComponent<engine::Canvas>();
  if (canvas == nullptr) {
    return;
  }
  // A square reference scaled by width (match 0) or by height (match 1) follows the shorter side.
  canvas->scaler.referenceResolution = {kPhoneWidth, kPhoneWidth};
  canvas->scaler.match = engine::Input::screenWidth() > engine::Input::screenHeight() ? 1.0f : 0.0f;
}

}  // namespace plugin
