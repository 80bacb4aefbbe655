#pragma once

#include <string>
#include <string_view>

#include "desktop/PluginSettings.h"

namespace plugin {

class PluginMessages;

// The sign-in service of the desktop stand-in, with the player its settings describe. A sign-in
// succeeds or fails by setting: success sends "Unity_SocialNetworkingSignInCallBack" true and
// then the authentication record, failure sends false alone. A guest's silent sign-in (tag
// "NONE") always succeeds but leaves the player unauthenticated. An authentication request sends
// the record whether or not the player is signed in. After a sign-in the player asked for (any
// other tag) and at an authentication request, the player becomes the settings' sign-in kind:
// the real-name check the plugin would run there. Achievements and leaderboards answer whether
// the player is signed in.
//
// The record is "age,account id,type", the type by name: AuthenticatedSucceed for an adult,
// AuthenticatedUnderage for a minor, AuthenticatedFailure for an unverified player,
// AuthenticatedFailureNotNetworking for one without network, AuthenticatedAgain for one asked to
// authenticate again.
class StandInSocial {
 public:
  StandInSocial(PluginSettings::Player player, PluginMessages& messages);

  bool signedIn() const noexcept { return signedIn_; }
  void SignIn(std::string_view tag);
  void SignOut(std::string_view tag);
  void Authenticate(std::string_view tag);

  std::string Record() const;

 private:
  // The player from now on is the settings' sign-in kind.
  void Verify();

  PluginSettings::Player player_;
  PluginMessages& messages_;
  bool signedIn_ = false;
};

}  // namespace plugin
