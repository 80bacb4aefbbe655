#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/social/AuthenticatedType.h"

// One real-name authentication result.
struct Authenticating {
  // The player's age in years.
  std::int32_t age = 0;
  // The player's account id from the sign-in; may be empty.
  std::string openId;
  AuthenticatedType authenticatedType = AuthenticatedType::AuthenticatedSucceed;

  // The text of the plugin's "Unity_AuthenticatedCallBack": age,openId,type, where the age is a
  // decimal integer, the openId is taken as it is and the type is the name or the number of an
  // AuthenticatedType value; fields after the third are ignored (field rules in PluginRecord).
  // Nullopt, after an error line, when a field is missing or unreadable.
  static std::optional<Authenticating> Read(std::string_view text);

  bool operator==(const Authenticating&) const = default;
};
