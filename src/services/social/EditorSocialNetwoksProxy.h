#pragma once

#include "services/social/ISocialNetworksProxy.h"

// The social service without a plugin: always signed in, every sign-in succeeds at once and every
// authentication finds an under-age player of 16 ("Open"). Achievements and leaderboards do
// nothing and never call their callbacks.
class EditorSocialNetwoksProxy final : public ISocialNetworksProxy {
 public:
  bool IsAuthenticated() override { return true; }
  void Initialize() override {}
  // Raises LoginSucceeded(true) before returning.
  void Login(std::string_view loginType) override;
  void SignOut(std::string_view) override {}
  void ShowAchievementsUI(Callback) override {}
  void UnlockAchievements(std::string_view, Callback) override {}
  void UnlockAchievements(std::string_view, std::int32_t, Callback) override {}
  void ShowLeaderboardUI(Callback) override {}
  void ShowLeaderboardUI(std::string_view, Callback) override {}
  void ReportLeaderboard(std::string_view, std::int64_t, Callback) override {}
  void ReportLeaderboard(std::string_view, std::int64_t, std::string_view, Callback) override {}
  MulticastEvent<bool>& AuthenticatedSucceeded() override { return authenticatedSucceeded_; }
  MulticastEvent<bool>& LoginSucceeded() override { return loginSucceeded_; }
  // Raises AuthenticatedFinished before returning.
  void ShowAuthenticated(std::string_view authenticated) override;
  MulticastEvent<const Authenticating&>& AuthenticatedFinished() override {
    return authenticatedFinished_;
  }
  MulticastEvent<bool>& PermissionsFinished() override { return permissionsFinished_; }

 private:
  MulticastEvent<bool> authenticatedSucceeded_;
  MulticastEvent<bool> loginSucceeded_;
  MulticastEvent<const Authenticating&> authenticatedFinished_;
  MulticastEvent<bool> permissionsFinished_;
};
