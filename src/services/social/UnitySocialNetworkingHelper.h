#pragma once

#include <cstdint>
#include <string_view>

// The social service's calls into the publisher's plugin, one per plugin method. Each first
// writes "----------<its name>() == Android" through TavroLogger::Log. Bridge failures reach the
// caller.
class UnitySocialNetworkingHelper {
 public:
  UnitySocialNetworkingHelper() = delete;

  static void Unity_SocialNetworkingInitalizd();
  // Whether the player is signed in, asked of the plugin each time.
  static bool Unity_SocialNetworkingAuthenticated();
  static void Unity_SocialNetworkingSignIn(std::string_view signInType);
  static void Unity_SocialNetworkingSignOut(std::string_view signOutType);
  static void Unity_ShowAuthenticated(std::string_view authenticated);
  static bool Unity_ShowSocialNetworkingAchievements();
  static bool Unity_SocialNetworkingUnlockAchievements(std::string_view achievementId);
  static bool Unity_SocialNetworkingUnlockAchievements(std::string_view achievementId,
                                                       std::int32_t steps);
  static bool Unity_ShowSocialNetworkingLeaderboard();
  static bool Unity_ShowSocialNetworkingLeaderboard(std::string_view leaderboardId);
  static bool Unity_SocialNetworkingReportLeaderboard(std::string_view leaderboardId,
                                                      std::int64_t score);
  static bool Unity_SocialNetworkingReportLeaderboard(std::string_view leaderboardId,
                                                      std::int64_t score,
                                                      std::string_view metadata);
};
