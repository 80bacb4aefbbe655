/*
 * Answers sign-in and authentication requests by raising the matching event inside the call,
 * whatever the argument.
 */
#include "services/social/EditorSocialNetwoksProxy.h"

void EditorSocialNetwoksProxy::Login(std::string_view) {
  loginSucceeded_.Invoke(true);
}

void EditorSocialNetwoksProxy::ShowAuthenticated(std::string_view) {
  authenticatedFinished_.Invoke(
      Authenticating{16, "Open", AuthenticatedType::AuthenticatedUnderage});
}
