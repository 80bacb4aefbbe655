/*
 * Switches the two real-name panels and passes the player's button presses to the live
 * AuthenticatedManager as yes or no. A panel shows only while the holder is active too, so the
 * Show methods activate both.
 */
#include "protection/RealNameCertification.h"

#include "crafting/Effect.h"
#include "protection/AuthenticatedManager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& panel, bool active) {
  if (engine::GameObject* object = panel.Get()) {
    object->SetActive(active);
  }
}

void Click() {
  if (Effect* feedback = BasicBehaviour::effect.Get()) {
    feedback->Click();
  }
}

void Answer(bool flag) {
  if (AuthenticatedManager* manager = AuthenticatedManager::Instance.Get()) {
    manager->AuthenticatedOptionSelctedWindow(flag);
  }
}

}  // namespace

void RealNameCertification::Initialize() {
  gameObject().SetActive(false);
  SetActive(_loginPanel, false);
  SetActive(_gotItPanel, false);
}

void RealNameCertification::ShowLoginPanel() {
  gameObject().SetActive(true);
  SetActive(_loginPanel, true);
}

void RealNameCertification::ShowGotItPanel() {
  gameObject().SetActive(true);
  SetActive(_gotItPanel, true);
}

void RealNameCertification::QuitGame() {
  Click();
  Answer(false);
}

void RealNameCertification::LoginCertification() {
  Click();
  // The panels are hidden before the answer goes out: a sign-in that fails at once raises the
  // notice, and hiding afterwards would remove it.
  Initialize();
  Answer(true);
}
