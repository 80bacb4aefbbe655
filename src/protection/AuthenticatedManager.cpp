#include "protection/AuthenticatedManager.h"

AuthenticatedManager& AuthenticatedManager::Instance() {
  static AuthenticatedManager instance;
  return instance;
}

void AuthenticatedManager::Initialize() {
  ++initializations_;
}
