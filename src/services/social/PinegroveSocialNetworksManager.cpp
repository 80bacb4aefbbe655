/*
 * Connects the game to one plugin proxy: calls go down through Proxy(), and the proxy's events
 * come up through the manager's static ones. OnAwake must have run before a forwarding call, since
 * it makes the proxy; OnDestroy unsubscribes if the proxy is still there. As the outgoing events
 * are static, game code can subscribe before a manager exists, and its subscription is not tied to
 * one manager's lifetime.
 */
#include "services/social/PinegroveSocialNetworksManager.h"

#include "engine/core/Assert.h"
#include "services/social/NativeSocialNetwoksProxy.h"

void PinegroveSocialNetworksManager::OnAwake() {
  MonoSingleton::OnAwake();
  ISocialNetworksProxy& proxy = NativeSocialNetwoksProxy::Create(transform());
  // ISocialNetworksProxy is not a Component, so the cast goes sideways through the concrete
  // object. Holding it as an engine reference lets later code notice that the child was destroyed.
  _socialNetworksProxy = dynamic_cast<engine::Component*>(&proxy);
  // Initialising comes before the four subscriptions, so forwarding covers what the proxy raises
  // once they are in place.
  proxy.Initialize();
  // These handlers capture nothing, as they touch only static events; the tokens are kept for
  // OnDestroy.
  authenticatedSucceeded_ = proxy.AuthenticatedSucceeded().Add(
      [](bool value) { TavroAuthenticateSucceeded.Invoke(value); });
  loginSucceeded_ =
      proxy.LoginSucceeded().Add([](bool signedIn) { TavroLoginSucceeded.Invoke(signedIn); });
  authenticatedFinished_ =
      proxy.AuthenticatedFinished().Add([](const Authenticating& authenticating) {
        TavroAuthenticatedFinished.Invoke(authenticating);
      });
  permissionsFinished_ = proxy.PermissionsFinished().Add(
      [](bool granted) { TavroPermissionsFinished.Invoke(granted); });
}

void PinegroveSocialNetworksManager::OnDestroy() {
  MonoSingleton::OnDestroy();
  // The proxy's object may have gone first, its events with it.
  auto* proxy = dynamic_cast<ISocialNetworksProxy*>(_socialNetworksProxy.Get());
  if (proxy == nullptr) {
    return;
  }
  // Three of the four tokens have the same type, so pairing one with the wrong event would still
  // compile.
  proxy->AuthenticatedSucceeded().Remove(authenticatedSucceeded_);
  proxy->LoginSucceeded().Remove(loginSucceeded_);
  proxy->AuthenticatedFinished().Remove(authenticatedFinished_);
  proxy->PermissionsFinished().Remove(permissionsFinished_);
}

// Looks the proxy up again on each call instead of keeping a raw pointer, so a destroyed child
// meets the assertion before the dereference.
ISocialNetworksProxy& PinegroveSocialNetworksManager::Proxy() const {
  auto* proxy = dynamic_cast<ISocialNetworksProxy*>(_socialNetworksProxy.Get());
  ENGINE_ASSERT(
      proxy != nullptr,
      "PinegroveSocialNetworksManager: its NativeSocialNetwoksHelper child was destroyed");
  return *proxy;
}

bool PinegroveSocialNetworksManager::IsAuthenticated() {
  return Proxy().IsAuthenticated();
}

void PinegroveSocialNetworksManager::Login(std::string_view loginType) {
  Proxy().Login(loginType);
}

void PinegroveSocialNetworksManager::SignOut(std::string_view signOutType) {
  Proxy().SignOut(signOutType);
}

void PinegroveSocialNetworksManager::ShowAuthenticated(std::string_view authenticated) {
  Proxy().ShowAuthenticated(authenticated);
}

// The callback is moved on because the proxy takes it by value and it is not used here again. With
// the plugin's proxy it runs before this call returns.
void PinegroveSocialNetworksManager::ShowAchievements(Callback callback) {
  Proxy().ShowAchievementsUI(std::move(callback));
}

void PinegroveSocialNetworksManager::UnlockAchievements(std::string_view achievementId,
                                                        Callback callback) {
  Proxy().UnlockAchievements(achievementId, std::move(callback));
}

void PinegroveSocialNetworksManager::UnlockAchievements(std::string_view achievementId,
                                                        std::int32_t steps, Callback callback) {
  Proxy().UnlockAchievements(achievementId, steps, std::move(callback));
}

void PinegroveSocialNetworksManager::ShowLeaderboard(Callback callback) {
  Proxy().ShowLeaderboardUI(std::move(callback));
}

void PinegroveSocialNetworksManager::ShowLeaderboard(std::string_view leaderboardId,
                                                     Callback callback) {
  Proxy().ShowLeaderboardUI(leaderboardId, std::move(callback));
}

void PinegroveSocialNetworksManager::ReportLeaderboard(std::string_view leaderboard,
                                                       std::int64_t score, Callback callback) {
  Proxy().ReportLeaderboard(leaderboard, score, std::move(callback));
}

// Separate from the overload without metadata because the plugin method gets three arguments here
// and two there.
void PinegroveSocialNetworksManager::ReportLeaderboard(std::string_view leaderboard,
                                                       std::int64_t score,
                                                       std::string_view metadata,
                                                       Callback callback) {
  Proxy().ReportLeaderboard(leaderboard, score, metadata, std::move(callback));
}
