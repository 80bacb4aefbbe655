#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

namespace engine {
class Text;
}

// The privacy consent dialog: until the player has agreed once it covers the game with the
// consent text, whose links open the publisher's pages, and the buttons agree and quit. The
// component sits on the dialog's own object, so showing the dialog is activating that object.
// Initialize and Show are virtual so that the controller's tests can record the start-up order.
class PrivacyPolicy : public engine::Cloneable<PrivacyPolicy, BasicBehaviour> {
 public:
  // The consent text names its links by these placeholders, in every language of the table; the
  // addresses themselves are build settings, put in when the dialog is initialised.
  static constexpr std::string_view kPrivacyPolicyLink = "{privacyPolicy}";
  static constexpr std::string_view kServiceAgreementLink = "{serviceAgreement}";

  engine::Ref<engine::Text> _textMsg;
  // The continuation: runs once the player agrees, or at once when the consent is stored.
  std::function<void()> action;

  // Hides the dialog and gives the consent text's links their addresses.
  virtual void Initialize();
  virtual void Show(std::function<void()> callback);
  void OnAgree();
  // Ends the app; the continuation never runs and nothing is stored.
  void OnQuitGame();
  // The consent text was clicked: the link under the pointer, if any, opens in the browser.
  void OnClickText();
};
