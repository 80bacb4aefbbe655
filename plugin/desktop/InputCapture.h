#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"

namespace plugin {

// Takes the device's input away from the game while a full-screen ad shows, as the ad's own
// window does on a phone: while it is installed the engine's Input (and with it the UI and
// every behaviour) sees no touches, mouse buttons or keys, only screen size changes. Fingers
// and buttons held when it begins are cancelled and released, so nothing stays pressed behind
// the ad. What the player does goes to the ad instead: a press followed by a release, and the
// back key.
class InputCapture final : public engine::InputSource {
 public:
  using Release = std::function<void(glm::vec2 pressedAt, glm::vec2 releasedAt)>;
  using Back = std::function<void()>;

  InputCapture(Release release, Back back);
  ~InputCapture() override;
  InputCapture(const InputCapture&) = delete;
  InputCapture& operator=(const InputCapture&) = delete;

  // Becomes the engine's input source, polling the one it replaces. Only one capture is
  // installed at a time.
  void Begin();
  // Gives the input back to the source it took it from.
  void End();
  bool capturing() const noexcept { return capturing_; }

  void Poll(int frame, std::vector<engine::InputEvent>& events) override;

 private:
  void ReleaseHeld(std::vector<engine::InputEvent>& events) const;

  Release release_;
  Back back_;
  engine::InputSource* previous_ = nullptr;
  bool capturing_ = false;
  bool releaseHeld_ = false;
  bool pressed_ = false;
  glm::vec2 pressedAt_{0.0f};
  std::vector<engine::InputEvent> polled_;
};

}  // namespace plugin
