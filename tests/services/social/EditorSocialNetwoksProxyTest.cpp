#include "services/social/EditorSocialNetwoksProxy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The listeners are added before the calls because the events fire during them; a listener added
// later would miss both.
TEST(EditorSocialNetwoksProxy, SignsInAtOnceAndFindsAnUnderAgePlayerOf16) {
  EditorSocialNetwoksProxy proxy;
  std::vector<bool> logins;
  std::vector<Authenticating> records;
  proxy.LoginSucceeded().Add([&](bool signedIn) { logins.push_back(signedIn); });
  proxy.AuthenticatedFinished().Add(
      [&](const Authenticating& record) { records.push_back(record); });
  EXPECT_TRUE(proxy.IsAuthenticated());
  proxy.Login("NONE");
  EXPECT_EQ(logins, std::vector<bool>{true});
  proxy.ShowAuthenticated("Anti_Again");
  EXPECT_EQ(records,
            (std::vector<Authenticating>{{16, "Open", AuthenticatedType::AuthenticatedUnderage}}));
}

TEST(EditorSocialNetwoksProxy, AchievementsAndLeaderboardsNeverAnswer) {
  EditorSocialNetwoksProxy proxy;
  int answers = 0;
  // All seven calls share this counter, so an answer from any of them fails the final check.
  const ISocialNetworksProxy::Callback count = [&answers](bool) { ++answers; };
  proxy.ShowAchievementsUI(count);
  proxy.UnlockAchievements("a", count);
  proxy.UnlockAchievements("a", 2, count);
  proxy.ShowLeaderboardUI(count);
  proxy.ShowLeaderboardUI("b", count);
  proxy.ReportLeaderboard("b", 1, count);
  proxy.ReportLeaderboard("b", 1, "m", count);
  EXPECT_EQ(answers, 0);
}

}  // namespace
