#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/BasicBehaviour.h"

// The real-name panels over the game: the notice that play is over for now, whose only way on is
// quitting, and the request to sign in. This component's object is the holder of both. Initialize
// is virtual so that the controller's tests can record the start-up order.
class RealNameCertification : public engine::Cloneable<RealNameCertification, BasicBehaviour> {
 public:
  // Hides the holder and both panels.
  virtual void Initialize();
  void ShowLoginPanel();
  void ShowGotItPanel();
  // Buttons.
  void QuitGame();
  void LoginCertification();

  engine::Ref<engine::GameObject> _loginPanel;
  engine::Ref<engine::GameObject> _gotItPanel;
};
