#pragma once

#include <string_view>

namespace Scripts::Services::GameData {

// Whether the player has agreed to the privacy policy: "PrivacyPolicyPop", the integer 1 or 0, no
// version prefix. A progress reset deletes it, so the consent is asked again afterwards.
class PrivacyPolicy {
 public:
  static constexpr std::string_view kKey = "PrivacyPolicyPop";

  static bool PrivacyPolicyPop();
  static void SetPrivacyPolicyPop(bool value);
};

}  // namespace Scripts::Services::GameData
