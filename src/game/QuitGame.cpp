/*
 * Shows and hides the quit dialog's own object, which appears only when the plugin's exit call
 * returns false; confirming hides it before the app quits.
 */
#include "game/QuitGame.h"

#include "engine/core/GameObject.h"
#include "engine/platform/App.h"
#include "services/native/UnityHelperFunc.h"

void QuitGame::Initialize() {
  gameObject().SetActive(false);
}

void QuitGame::Show() {
  if (!UnityHelperFunc::Instance().Unity_ExitGame()) {
    gameObject().SetActive(true);
  }
}

void QuitGame::Quit() {
  gameObject().SetActive(false);
  engine::App::Quit();
}

void QuitGame::NotGame() {
  gameObject().SetActive(false);
}
