#include "desktop/StandInSocial.h"

#include <utility>

#include "desktop/PluginMessages.h"
#include "engine/core/Log.h"

namespace plugin {

namespace {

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
  engine::Log::Info("desktop plugin: sign-in \"" + std::string(tag) + "\" " +
                    (player_.signIn ? "succeeds" : "fails"));
  signedIn_ = player_.signIn;
  messages_.SendBool("Unity_SocialNetworkingSignInCallBack", player_.signIn);
  if (player_.signIn) {
    messages_.Send("Unity_AuthenticatedCallBack", Record());
  }
}

void StandInSocial::SignOut(std::string_view tag) {
  engine::Log::Info("desktop plugin: sign-out \"" + std::string(tag) + "\"");
  signedIn_ = false;
}

void StandInSocial::Authenticate(std::string_view tag) {
  engine::Log::Info("desktop plugin: authentication \"" + std::string(tag) + "\"");
  messages_.Send("Unity_AuthenticatedCallBack", Record());
}

std::string StandInSocial::Record() const {
  std::string record = std::to_string(player_.age);
  record.append(",").append(player_.accountId).append(",").append(TypeName(player_.kind));
  return record;
}

}  // namespace plugin
