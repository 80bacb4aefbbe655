#pragma once

// The anti-addiction flow that follows real-name authentication; one for the process.
class AuthenticatedManager {
 public:
  static AuthenticatedManager& Instance();

  // Starts the flow; the start-up calls it once the consent and the permission prompt are done.
  void Initialize();
  // How often the flow has been started in this process (each start-up starts it once).
  int initializations() const { return initializations_; }

 private:
  int initializations_ = 0;
};
