#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "services/extensions/MulticastEvent.h"
#include "services/social/Authenticating.h"

// What the social manager asks of a sign-in service: the plugin's (NativeSocialNetwoksProxy) or
// the plugin-free stand-in (EditorSocialNetwoksProxy). Handlers are added to and removed from
// the four events through their accessors.
class ISocialNetworksProxy {
 public:
  // Gets the boolean result of an achievement or leaderboard call.
  using Callback = std::function<void(bool)>;

  virtual ~ISocialNetworksProxy() = default;

  virtual bool IsAuthenticated() = 0;
  virtual void Initialize() = 0;
  virtual void Login(std::string_view loginType) = 0;
  virtual void SignOut(std::string_view signOutType) = 0;
  virtual void ShowAchievementsUI(Callback callback) = 0;
  virtual void UnlockAchievements(std::string_view achievementId, Callback callback) = 0;
  virtual void UnlockAchievements(std::string_view achievementId, std::int32_t steps,
                                  Callback callback) = 0;
  virtual void ShowLeaderboardUI(Callback callback) = 0;
  virtual void ShowLeaderboardUI(std::string_view leaderboardId, Callback callback) = 0;
  virtual void ReportLeaderboard(std::string_view leaderboard, std::int64_t score,
                                 Callback callback) = 0;
  virtual void ReportLeaderboard(std::string_view leaderboard, std::int64_t score,
                                 std::string_view metadata, Callback callback) = 0;
  virtual MulticastEvent<bool>& AuthenticatedSucceeded() = 0;
  virtual MulticastEvent<bool>& LoginSucceeded() = 0;
  virtual void ShowAuthenticated(std::string_view authenticated) = 0;
  virtual MulticastEvent<const Authenticating&>& AuthenticatedFinished() = 0;
  virtual MulticastEvent<bool>& PermissionsFinished() = 0;
};
