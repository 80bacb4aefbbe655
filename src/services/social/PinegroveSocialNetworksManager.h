#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/extensions/MonoSingleton.h"
#include "services/extensions/MulticastEvent.h"
#include "services/social/ISocialNetworksProxy.h"

// The social service the game talks to: sign-in, the real-name authentication result, the
// permission-request result, achievements and leaderboards, all forwarded to its proxy, which is
// always the plugin's (NativeSocialNetwoksProxy on a child object, made and initialised when the
// manager wakes). The proxy's four events are passed on through the manager's static ones.
class PinegroveSocialNetworksManager final : public MonoSingleton<PinegroveSocialNetworksManager> {
 public:
  static constexpr std::string_view kClassName = "PinegroveSocialNetworksManager";

  using Callback = ISocialNetworksProxy::Callback;

  // Whether the sign-in succeeded (false when it failed).
  static inline MulticastEvent<bool> TavroLoginSucceeded;
  // The plugin's proxy never raises it.
  static inline MulticastEvent<bool> TavroAuthenticateSucceeded;
  static inline MulticastEvent<const Authenticating&> TavroAuthenticatedFinished;
  // Whether the permission was granted.
  static inline MulticastEvent<bool> TavroPermissionsFinished;

  bool IsAuthenticated();
  void Login(std::string_view loginType);
  void SignOut(std::string_view signOutType);
  void ShowAuthenticated(std::string_view authenticated);
  void ShowAchievements(Callback callback);
  void UnlockAchievements(std::string_view achievementId, Callback callback);
  void UnlockAchievements(std::string_view achievementId, std::int32_t steps, Callback callback);
  void ShowLeaderboard(Callback callback);
  void ShowLeaderboard(std::string_view leaderboardId, Callback callback);
  void ReportLeaderboard(std::string_view leaderboard, std::int64_t score, Callback callback);
  void ReportLeaderboard(std::string_view leaderboard, std::int64_t score,
                         std::string_view metadata, Callback callback);

 protected:
  // Makes the proxy, initialises it and forwards its events.
  void OnAwake() override;
  // Stops forwarding.
  void OnDestroy() override;

 private:
  // The proxy lives on a child object; it goes only with the manager's own object.
  ISocialNetworksProxy& Proxy() const;

  engine::Ref<engine::Component> _socialNetworksProxy;
  MulticastEvent<bool>::Token authenticatedSucceeded_ = 0;
  MulticastEvent<bool>::Token loginSucceeded_ = 0;
  MulticastEvent<const Authenticating&>::Token authenticatedFinished_ = 0;
  MulticastEvent<bool>::Token permissionsFinished_ = 0;
};
