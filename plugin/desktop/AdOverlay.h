#pragma once

#include <functional>
#include <memory>

#include "desktop/InputCapture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace plugin {

// A full-screen ad as the desktop shows it: a placeholder over the whole game with a title, a
// countdown in real time and a close control, holding every touch, click and key while it is
// open (InputCapture). A rewarded video can be closed at any moment but earns its reward only
// once the countdown has run out; an interstitial offers its close control only then. The back
// key acts as the close control. Closing destroys the overlay at the end of the frame.
//
// An overlay torn down with the scene reports nothing: the player did not close it.
class AdOverlay final : public engine::Cloneable<AdOverlay, engine::Behaviour> {
 public:
  enum class Kind { Interstitial, Rewarded };

  struct Callbacks {
    std::function<void()> countdownEnded;
    // Whether the countdown had run out when the player closed the ad.
    std::function<void(bool countdownEnded)> closed;
  };

  // Above the game's canvases, under the system's permission dialog.
  static constexpr int kSortingOrder = 29000;

  // Opens an overlay in the current scene; the countdown starts with the next frame.
  static AdOverlay& Open(Kind kind, double seconds, Callbacks callbacks);

  AdOverlay();
  // A copy shows the same placeholder but is no ad: it neither captures input nor calls back.
  AdOverlay(const AdOverlay& other);

  Kind kind() const noexcept { return kind_; }
  bool countdownEnded() const noexcept { return countdownEnded_; }
  bool closeAvailable() const noexcept;
  // The close control as drawn, so the player (or a test) can find it on the screen.
  const engine::Image& closeControl() const { return *close_.Get(); }

  // What the close control does; nothing while it is not offered.
  void Close();
  // Takes the ad down without calling back, as when the app goes away under it.
  void Dismiss();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnRelease(glm::vec2 pressedAt, glm::vec2 releasedAt);
  void ShowRemaining();

  Kind kind_ = Kind::Interstitial;
  double duration_ = 0.0;
  double remaining_ = 0.0;
  int shownSeconds_ = -1;
  bool countdownEnded_ = false;
  bool closed_ = false;
  Callbacks callbacks_;
  std::unique_ptr<InputCapture> capture_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Image> progress_;
  engine::Ref<engine::Image> close_;
};

}  // namespace plugin
