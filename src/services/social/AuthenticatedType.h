#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The outcome of a real-name authentication, as the plugin reports it. A record may carry a
// number that names none of these; it is kept as it came.
enum class AuthenticatedType : std::int32_t {
  AuthenticatedSucceed = 0,
  AuthenticatedFailure = 1,
  AuthenticatedFailureNotNetworking = 2,
  AuthenticatedUnderage = 3,
  AuthenticatedAgain = 4,
};

// The values' names, by number.
inline constexpr std::array<std::string_view, 5> kAuthenticatedTypeNames = {
    "AuthenticatedSucceed", "AuthenticatedFailure", "AuthenticatedFailureNotNetworking",
    "AuthenticatedUnderage", "AuthenticatedAgain"};
