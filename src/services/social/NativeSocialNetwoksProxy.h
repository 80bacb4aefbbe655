#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Transform.h"
#include "services/social/ISocialNetworksProxy.h"

// The social service over the publisher's plugin: every operation is one
// UnitySocialNetworkingHelper call, and the plugin's sign-in, authentication and permission
// messages come back through UnityHelper's events, which this component listens to while it is
// enabled. The plugin never reports AuthenticatedSucceeded.
class NativeSocialNetwoksProxy final
    : public engine::Cloneable<NativeSocialNetwoksProxy, engine::Behaviour>,
      public ISocialNetworksProxy {
 public:
  // The name of the object Create makes.
  static constexpr std::string_view kObjectName = "NativeSocialNetwoksHelper";

  // A new object "NativeSocialNetwoksHelper" under parntTrans with a proxy on it, already
  // listening to the plugin.
  static ISocialNetworksProxy& Create(engine::Transform& parntTrans);

  bool IsAuthenticated() override;
  void Initialize() override;
  void Login(std::string_view loginType) override;
  void SignOut(std::string_view signOutType) override;
  // The achievement and leaderboard calls hand the plugin's answer to the callback at once; an
  // empty callback is skipped.
  void ShowAchievementsUI(Callback callback) override;
  void UnlockAchievements(std::string_view achievementId, Callback callback) override;
  void UnlockAchievements(std::string_view achievementId, std::int32_t steps,
                          Callback callback) override;
  void ShowLeaderboardUI(Callback callback) override;
  void ShowLeaderboardUI(std::string_view leaderboardId, Callback callback) override;
  void ReportLeaderboard(std::string_view leaderboard, std::int64_t score,
                         Callback callback) override;
  void ReportLeaderboard(std::string_view leaderboard, std::int64_t score,
                         std::string_view metadata, Callback callback) override;
  MulticastEvent<bool>& AuthenticatedSucceeded() override { return authenticatedSucceeded_; }
  MulticastEvent<bool>& LoginSucceeded() override { return loginSucceeded_; }
  void ShowAuthenticated(std::string_view authenticated) override;
  MulticastEvent<const Authenticating&>& AuthenticatedFinished() override {
    return authenticatedFinished_;
  }
  MulticastEvent<bool>& PermissionsFinished() override { return permissionsFinished_; }

  // UnityHelper's handlers.
  void UnitySocialInitialized(bool isInit);
  // Reads the authentication record; an unreadable one raises nothing (PluginRecord reports it).
  void UnitySocialAuthenticatedFinished(const std::string& authenticated);
  void UnityPermissionsRequestFinished(bool isAllow);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MulticastEvent<bool> authenticatedSucceeded_;
  MulticastEvent<bool> loginSucceeded_;
  MulticastEvent<const Authenticating&> authenticatedFinished_;
  MulticastEvent<bool> permissionsFinished_;

  // The subscriptions to UnityHelper's events while enabled.
  MulticastEvent<bool>::Token socialInitialized_ = 0;
  MulticastEvent<const std::string&>::Token authenticatedRecord_ = 0;
  MulticastEvent<bool>::Token permissionsRequest_ = 0;
};
