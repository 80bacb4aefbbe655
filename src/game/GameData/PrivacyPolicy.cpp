/*
 * Stores the player's consent as a single flag that reads as false until it is set.
 */
#include "game/GameData/PrivacyPolicy.h"

#include "game/Preferences.h"

namespace Scripts::Services::GameData {

bool PrivacyPolicy::PrivacyPolicyPop() {
  return Preferences::GetBoolean(kKey, false);
}

void PrivacyPolicy::SetPrivacyPolicyPop(bool value) {
  Preferences::SetBoolean(kKey, value);
}

}  // namespace Scripts::Services::GameData
