/*
 * Passes social requests to the plugin through static helper calls and turns the plugin's messages
 * into this proxy's own events. Requests with a yes-or-no answer give it straight to the caller's
 * callback, while sign-in and real-name authentication return nothing and are answered through
 * UnityHelper's events. Those are subscribed to in OnEnable and dropped in OnDisable, so a message
 * raised while the component is disabled does not reach its listeners.
 */
#include "services/social/NativeSocialNetwoksProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/extensions/ExtentionMethods.h"
#include "services/native/TavroLogger.h"
#include "services/native/UnityHelper.h"
#include "services/social/UnitySocialNetworkingHelper.h"

ISocialNetworksProxy& NativeSocialNetwoksProxy::Create(engine::Transform& parntTrans) {
  engine::GameObject& helper = engine::Scene::current().CreateGameObject(std::string(kObjectName));
  // Parenting comes before AddComponent, so the object already has its place in the hierarchy when
  // the proxy starts listening.
  helper.transform().SetParent(&parntTrans);
  return helper.AddComponent<NativeSocialNetwoksProxy>();
}

// The handlers capture this, so each token is kept for OnDisable; a subscription left behind could
// call into a component that is gone.
void NativeSocialNetwoksProxy::OnEnable() {
  socialInitialized_ = UnityHelper::UnitySocialInitialized.Add(
      [this](bool isInit) { UnitySocialInitialized(isInit); });
  authenticatedRecord_ =
      UnityHelper::UnitySocialAuthenticatedFinished.Add([this](const std::string& authenticated) {
        UnitySocialAuthenticatedFinished(authenticated);
      });
  permissionsRequest_ = UnityHelper::UnityPermissionsRequestFinished.Add(
      [this](bool isAllow) { UnityPermissionsRequestFinished(isAllow); });
}

void NativeSocialNetwoksProxy::OnDisable() {
  UnityHelper::UnitySocialInitialized.Remove(socialInitialized_);
  UnityHelper::UnitySocialAuthenticatedFinished.Remove(authenticatedRecord_);
  UnityHelper::UnityPermissionsRequestFinished.Remove(permissionsRequest_);
}

bool NativeSocialNetwoksProxy::IsAuthenticated() {
  return UnitySocialNetworkingHelper::Unity_SocialNetworkingAuthenticated();
}

void NativeSocialNetwoksProxy::Initialize() {
  UnitySocialNetworkingHelper::Unity_SocialNetworkingInitalizd();
}

// Gives the caller no result; the outcome comes through UnitySocialInitialized, which raises
// LoginSucceeded.
void NativeSocialNetwoksProxy::Login(std::string_view loginType) {
  UnitySocialNetworkingHelper::Unity_SocialNetworkingSignIn(loginType);
}

void NativeSocialNetwoksProxy::SignOut(std::string_view signOutType) {
  UnitySocialNetworkingHelper::Unity_SocialNetworkingSignOut(signOutType);
}

// The plugin call is an argument, so it is made before SafeInvoke looks at the callback: the
// request goes out even when the callback is empty. The achievement and leaderboard methods below
// work the same way.
void NativeSocialNetwoksProxy::ShowAchievementsUI(Callback callback) {
  ExtentionMethods::SafeInvoke(
      callback, UnitySocialNetworkingHelper::Unity_ShowSocialNetworkingAchievements());
}

void NativeSocialNetwoksProxy::UnlockAchievements(std::string_view achievementId,
                                                  Callback callback) {
  ExtentionMethods::SafeInvoke(
      callback,
      UnitySocialNetworkingHelper::Unity_SocialNetworkingUnlockAchievements(achievementId));
}

void NativeSocialNetwoksProxy::UnlockAchievements(std::string_view achievementId,
                                                  std::int32_t steps, Callback callback) {
  ExtentionMethods::SafeInvoke(
      callback,
      UnitySocialNetworkingHelper::Unity_SocialNetworkingUnlockAchievements(achievementId, steps));
}

void NativeSocialNetwoksProxy::ShowLeaderboardUI(Callback callback) {
  ExtentionMethods::SafeInvoke(
      callback, UnitySocialNetworkingHelper::Unity_ShowSocialNetworkingLeaderboard());
}

void NativeSocialNetwoksProxy::ShowLeaderboardUI(std::string_view leaderboardId,
                                                 Callback callback) {
  ExtentionMethods::SafeInvoke(
      callback, UnitySocialNetworkingHelper::Unity_ShowSocialNetworkingLeaderboard(leaderboardId));
}

void NativeSocialNetwoksProxy::ReportLeaderboard(std::string_view leaderboard, std::int64_t score,
                                                 Callback callback) {
  ExtentionMethods::SafeInvoke(
      callback,
      UnitySocialNetworkingHelper::Unity_SocialNetworkingReportLeaderboard(leaderboard, score));
}

void NativeSocialNetwoksProxy::ReportLeaderboard(std::string_view leaderboard, std::int64_t score,
                                                 std::string_view metadata, Callback callback) {
  ExtentionMethods::SafeInvoke(callback,
                               UnitySocialNetworkingHelper::Unity_SocialNetworkingReportLeaderboard(
                                   leaderboard, score, metadata));
}

void NativeSocialNetwoksProxy::ShowAuthenticated(std::string_view authenticated) {
  UnitySocialNetworkingHelper::Unity_ShowAuthenticated(authenticated);
}

// The plugin's initialisation message serves as the sign-in result, so LoginSucceeded is raised
// with false as well as true.
void NativeSocialNetwoksProxy::UnitySocialInitialized(bool isInit) {
  loginSucceeded_.Invoke(isInit);
}

void NativeSocialNetwoksProxy::UnitySocialAuthenticatedFinished(const std::string& authenticated) {
  // For example, "16,abc,3" and "16,abc,AuthenticatedUnderage" read as the same record: age 16,
  // openId "abc", under-age.
  const std::optional<Authenticating> record = Authenticating::Read(authenticated);
  if (!record) {
    return;
  }
  TavroLogger::Log("Tavro \u7C7B\u578B\uFF1A" + authenticated);
  // Listeners get a reference to this local record, so one that needs it after its handler returns
  // must copy it.
  authenticatedFinished_.Invoke(*record);
}

void NativeSocialNetwoksProxy::UnityPermissionsRequestFinished(bool isAllow) {
  permissionsFinished_.Invoke(isAllow);
}
