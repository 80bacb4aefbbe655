/*
 * Holds back a continuation until the player has consented. Initialize hides the dialog and fills
 * in the link addresses; Show either runs the continuation at once or opens the dialog, and
 * OnAgree later runs the one Show kept in action.
 */
#include "protection/PrivacyPolicy.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/ui/Text.h"
#include "game/GameData/PrivacyPolicy.h"
#include "services/extensions/ExtentionMethods.h"

namespace {

using Record = Scripts::Services::GameData::PrivacyPolicy;

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains the placeholder is
  // not expanded again. The placeholder must not be empty, or the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

void PrivacyPolicy::Initialize() {
  gameObject().SetActive(false);
  if (engine::Text* message = _textMsg.Get()) {
    ReplaceAll(message->text, kPrivacyPolicyLink, PENCILS_PRIVACY_POLICY_URL);
    ReplaceAll(message->text, kServiceAgreementLink, PENCILS_SERVICE_AGREEMENT_URL);
  }
}

void PrivacyPolicy::Show(std::function<void()> callback) {
  action = std::move(callback);
  if (Record::PrivacyPolicyPop()) {
    ExtentionMethods::SafeInvoke(action);
    return;
  }
  gameObject().SetActive(true);
}

void PrivacyPolicy::OnAgree() {
  // Consent is stored before the continuation runs, so anything it starts already sees the player
  // as agreed.
  Record::SetPrivacyPolicyPop(true);
  gameObject().SetActive(false);
  ExtentionMethods::SafeInvoke(action);
}

void PrivacyPolicy::OnQuitGame() {
  engine::App::Quit();
}

void PrivacyPolicy::OnClickText() {
  engine::Text* message = _textMsg.Get();
  if (message == nullptr) {
    return;
  }
  const glm::vec3 pointer = engine::Input::mousePosition();
  if (const std::optional<std::string_view> link = message->FindLink({pointer.x, pointer.y})) {
    engine::App::OpenURL(*link);
  }
}
