/*
 * Answers sign-in and authentication requests from one stored player, sending the results as
 * plugin messages. SignIn and Authenticate can switch that player's kind through Verify, and later
 * records carry the change. The signed-in flag is separate: Authenticate neither reads nor sets
 * it.
 */
#include "desktop/StandInSocial.h"

#include <utility>

#include "desktop/PluginMessages.h"
#include "engine/core/Log.h"

namespace plugin {

namespace {

// The tag of the game's own sign-in at start-up, which the player did not ask for.
constexpr std::string_view kSilentTag = "NONE";

std::string_view TypeName(PluginSettings::PlayerKind kind) {
  using Kind = PluginSettings::PlayerKind;
  switch (kind) {
    case Kind::Adult:
      return "AuthenticatedSucceed";
    case Kind::Minor:
      return "AuthenticatedUnderage";
    case Kind::Unverified:
      return "AuthenticatedFailure";
    case Kind::Offline:
      return "AuthenticatedFailureNotNetworking";
    case Kind::Again:
      return "AuthenticatedAgain";
  }
  return "AuthenticatedFailure";
}

}  // namespace

StandInSocial::StandInSocial(PluginSettings::Player player, PluginMessages& messages)
    : player_(std::move(player)), messages_(messages) {}

void StandInSocial::SignIn(std::string_view tag) {
  const bool silent = tag == kSilentTag;
  // Once signed in, a guest's silent sign-in takes the ordinary route and follows `signIn`.
  const bool guest = player_.guest && silent && !signedIn_;
  const bool succeeds = guest || player_.signIn;
  engine::Log::Info("desktop plugin: sign-in \"" + std::string(tag) + "\" " +
                    (guest      ? "as a guest"
                     : succeeds ? "succeeds"
                                : "fails"));
  // A guest leaves the flag as it is, while an ordinary failure also ends an earlier sign-in.
  if (!guest) {
    signedIn_ = succeeds;
  }
  // Must come before Record, which reads the kind and age that Verify may change.
  if (succeeds && !silent) {
    Verify();
  }
  messages_.SendBool("Unity_SocialNetworkingSignInCallBack", succeeds);
  if (succeeds) {
    messages_.Send("Unity_AuthenticatedCallBack", Record());
  }
}

void StandInSocial::SignOut(std::string_view tag) {
  engine::Log::Info("desktop plugin: sign-out \"" + std::string(tag) + "\"");
  signedIn_ = false;
}

void StandInSocial::Authenticate(std::string_view tag) {
  engine::Log::Info("desktop plugin: authentication \"" + std::string(tag) + "\"");
  Verify();
  messages_.Send("Unity_AuthenticatedCallBack", Record());
}

// The configured age is replaced only when the kind really changes, so a second call does nothing.
// SignOut does not undo the switch.
void StandInSocial::Verify() {
  if (player_.signInKind && *player_.signInKind != player_.kind) {
    player_.kind = *player_.signInKind;
    player_.age = PluginSettings::DefaultAge(player_.kind);
  }
}

// The default player gives "30,desktop-player,AuthenticatedSucceed".
std::string StandInSocial::Record() const {
  std::string record = std::to_string(player_.age);
  record.append(",").append(player_.accountId).append(",").append(TypeName(player_.kind));
  return record;
}

}  // namespace plugin
