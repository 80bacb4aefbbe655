/*
 * Makes each social operation one static Java call on the class that UnityHelperFunc supplies. The
 * functions go through Plugin(), which logs before it fetches the class, so the log line is
 * requested even if the bridge call then fails. No state is kept here, and the boolean functions
 * return the plugin's answer unchanged. Overloads of one name call the same Java method and differ
 * only in the arguments they pass.
 */
#include "services/social/UnitySocialNetworkingHelper.h"

#include <string>

#include "services/native/TavroLogger.h"
#include "services/native/UnityHelperFunc.h"

namespace {

// The operation name is used for the log line only; the Java method is chosen by the caller's own
// string. The two must be kept in step by hand.
const engine::JavaBridge::Class& Plugin(std::string_view operation) {
  TavroLogger::Log("----------" + std::string(operation) + "() == Android");
  return UnityHelperFunc::Instance().SendAndroidSDKFactory();
}

}  // namespace

// The Java method name is a string the compiler cannot check, so its spelling has to stay as the
// plugin declares it.
void UnitySocialNetworkingHelper::Unity_SocialNetworkingInitalizd() {
  Plugin("Unity_SocialNetworkingInitalizd").CallStatic("Android_SocialNetworkingInitalizd");
}

bool UnitySocialNetworkingHelper::Unity_SocialNetworkingAuthenticated() {
  return Plugin("Unity_SocialNetworkingAuthenticated")
      .CallStatic<bool>("Android_SocialNetworkingAuthenticated");
}

void UnitySocialNetworkingHelper::Unity_SocialNetworkingSignIn(std::string_view signInType) {
  Plugin("Unity_SocialNetworkingSignIn").CallStatic("Android_SocialNetworkingSignIn", signInType);
}

void UnitySocialNetworkingHelper::Unity_SocialNetworkingSignOut(std::string_view signOutType) {
  Plugin("Unity_SocialNetworkingSignOut")
      .CallStatic("Android_SocialNetworkingSignOut", signOutType);
}

// The one Java name that is not simply the C++ name with Unity_ replaced by Android_: "Show" is
// left out.
void UnitySocialNetworkingHelper::Unity_ShowAuthenticated(std::string_view authenticated) {
  Plugin("Unity_ShowAuthenticated").CallStatic("Android_Authenticated", authenticated);
}

bool UnitySocialNetworkingHelper::Unity_ShowSocialNetworkingAchievements() {
  return Plugin("Unity_ShowSocialNetworkingAchievements")
      .CallStatic<bool>("Android_ShowSocialNetworkingAchievements");
}

bool UnitySocialNetworkingHelper::Unity_SocialNetworkingUnlockAchievements(
    std::string_view achievementId) {
  return Plugin("Unity_SocialNetworkingUnlockAchievements")
      .CallStatic<bool>("Android_SocialNetworkingUnlockAchievements", achievementId);
}

bool UnitySocialNetworkingHelper::Unity_SocialNetworkingUnlockAchievements(
    std::string_view achievementId, std::int32_t steps) {
  return Plugin("Unity_SocialNetworkingUnlockAchievements")
      .CallStatic<bool>("Android_SocialNetworkingUnlockAchievements", achievementId, steps);
}

bool UnitySocialNetworkingHelper::Unity_ShowSocialNetworkingLeaderboard() {
  return Plugin("Unity_ShowSocialNetworkingLeaderboard")
      .CallStatic<bool>("Android_ShowSocialNetworkingLeaderboard");
}

bool UnitySocialNetworkingHelper::Unity_ShowSocialNetworkingLeaderboard(
    std::string_view leaderboardId) {
  return Plugin("Unity_ShowSocialNetworkingLeaderboard")
      .CallStatic<bool>("Android_ShowSocialNetworkingLeaderboard", leaderboardId);
}

// The score is 64 bits wide, like a Java long, while the achievement steps are 32 bits, like a
// Java int. Changing either width changes the argument type handed to the bridge.
bool UnitySocialNetworkingHelper::Unity_SocialNetworkingReportLeaderboard(
    std::string_view leaderboardId, std::int64_t score) {
  return Plugin("Unity_SocialNetworkingReportLeaderboard")
      .CallStatic<bool>("Android_SocialNetworkingReportLeaderboard", leaderboardId, score);
}

bool UnitySocialNetworkingHelper::Unity_SocialNetworkingReportLeaderboard(
    std::string_view leaderboardId, std::int64_t score, std::string_view metadata) {
  return Plugin("Unity_SocialNetworkingReportLeaderboard")
      .CallStatic<bool>("Android_SocialNetworkingReportLeaderboard", leaderboardId, score,
                        metadata);
}
