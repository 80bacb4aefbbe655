/*
 * Plays the anti-addiction rules through frame by frame: a sign-in brings an authentication
 * result, the result decides whether a daily allowance counts down, and running out or leaving the
 * permitted hours brings up a panel. Start runs one frame before it initializes the manager, so
 * the result arrives in the first frame a test steps itself, and that frame already counts. Most
 * tests use quarter-second frames, four to a counted second. The clock stands still unless a test
 * moves it, so frames spend allowance without changing the time of day.
 */
#include "protection/AuthenticatedManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AntiAddictionFixture.h"
#include "engine/platform/App.h"
#include "support/LogCapture.h"

namespace protection::testing {
namespace {

// Ninety minutes in seconds; also what the store answers before any allowance was granted or
// counted.
constexpr float kAllowance = 5400.0f;

class PlayTimeTest : public AntiAddictionTest {};

TEST_F(PlayTimeTest, AnAdultPlaysWithoutAnyLimit) {
  // Has to exist before Start, or the messages of the silent sign-in could be missed.
  LogCapture log;
  Start(Kind::Adult);
  driver.SetFrameSeconds(0.25);
  // 120 frames, enough to take 30 off the allowance if an adult's time were counted.
  driver.StepSeconds(30.0);

  EXPECT_TRUE(log.Logged("在游戏中登录已经登陆成功"));
  EXPECT_TRUE(log.Logged("已经成年，无限畅玩游戏"));
  EXPECT_FALSE(manager->isOpen());
  EXPECT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), kAllowance) << "no allowance is counted";
  EXPECT_FALSE(AntiAddic::CheckNextDay()) << "an adult is granted no allowance";
  EXPECT_FALSE(holder->gameObject().activeSelf());
}

// Unverified players and players without network count down the same allowance.
class AllowanceTest : public AntiAddictionTest, public ::testing::WithParamInterface<Kind> {};

// Frames 1 to 3 add up to 0.75 s and store nothing, frame 4 completes the first second, and 36
// more frames bring nine further steps, ten in all.
TEST_P(AllowanceTest, CountsDownPerWholeSecondAndStoresEveryStep) {
  Start(GetParam());
  driver.SetFrameSeconds(0.25);
  driver.Step();  // the result arrives; the first quarter second is counted
  EXPECT_TRUE(manager->isOpen());
  EXPECT_TRUE(AntiAddic::CheckNextDay());
  driver.Step(2);
  EXPECT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), kAllowance) << "three quarters: no step yet";
  driver.Step();
  EXPECT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), kAllowance - 1.0f);
  driver.Step(4 * 9);
  EXPECT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), kAllowance - 10.0f);
}

// Frames of 0.3 s (below the engine's cap on a frame's time) reach the second in four.
TEST_P(AllowanceTest, DropsWhatAFrameBringsBeyondTheSecond) {
  Start(GetParam());
  driver.SetFrameSeconds(0.3);
  // Four frames make 1.2 s and take off one second; the 0.2 s left over is not carried on. Forty
  // frames are therefore ten steps, where carrying the rest over would have given twelve.
  driver.Step(40);  // 12 s, in steps of 1.2 s
  EXPECT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), kAllowance - 10.0f);
}

TEST_P(AllowanceTest, SurvivesARestartWithinTheDayAndIsGrantedOncePerDay) {
  Start(GetParam());
  driver.SetFrameSeconds(0.25);
  // The frame with the result plus twelve more are 3.25 s, so three steps are stored and a quarter
  // second is still pending.
  driver.Step(1 + 4 * 3);
  ASSERT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), kAllowance - 3.0f);

  // A second result the same day (a repeated request) grants nothing either.
  PinegroveSocialNetworksManager::Instance().ShowAuthenticated("Anti_Again");
  // Brings the repeated result and raises the pending time only to 0.5 s, so a changed value here
  // could only come from a new grant.
  driver.Step();
  EXPECT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), kAllowance - 3.0f);

  // Still the same date, so the stored remainder must hold. It is also past 22:00, and the manager
  // stays open: the hours that bind a minor do not bind these two kinds.
  SetLocalTime(2026, 3, 14, 23, 50);
  Restart();
  driver.Step(4);
  EXPECT_TRUE(manager->isOpen());
  EXPECT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), kAllowance - 4.0f)
      << "the day's remainder goes on counting";

  // Twenty minutes later by the clock but on another date, and the date is what renews the
  // allowance. The single frame after the restart counts 0.25 s, too little for a step, so the
  // full amount is still there to compare.
  SetLocalTime(2026, 3, 15, 0, 10);
  Restart();
  driver.Step();
  EXPECT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), kAllowance) << "a new day, a new allowance";
}

INSTANTIATE_TEST_SUITE_P(Players, AllowanceTest, ::testing::Values(Kind::Unverified, Kind::Offline),
                         [](const auto& tested) {
                           // The suffix becomes part of the test's name, where googletest takes
                           // only letters, digits and underscores.
                           return tested.param == Kind::Unverified ? "Unverified" : "Offline";
                         });

// Whoever runs out: a minor or a player without network gets the notice; an unverified player
// who is signed in is asked again ("Anti_Again"), one who is not is asked to sign in.
class RunOutTest : public AntiAddictionTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(RunOutTest, AMinorOrAPlayerWithoutNetworkGetsTheNoticeAlsoAfterARestart) {
  // Must come before Start: the result then finds today's grant already made and leaves the 2
  // seconds alone instead of setting a full allowance.
  PlayedToday(2.0f);
  Start(GetParam());
  driver.SetFrameSeconds(0.25);
  // 1.75 s, one step taken and one second left; the eighth frame completes the second step and
  // reaches 0.
  driver.Step(7);
  EXPECT_TRUE(manager->isOpen());
  EXPECT_FALSE(holder->gameObject().activeSelf());
  driver.Step();
  EXPECT_FLOAT_EQ(AntiAddic::SaveAuthFaileTime(), 0.0f);
  EXPECT_FALSE(manager->isOpen());
  EXPECT_TRUE(NoticeShown());
  EXPECT_FALSE(loginPanel->activeSelf());

  // The stored 0 survives together with today's date, so the new manager has nothing to count and
  // shows the notice straight away.
  Restart();
  driver.Step();
  EXPECT_TRUE(NoticeShown()) << "no allowance is left after a restart that day";
}

INSTANTIATE_TEST_SUITE_P(Players, RunOutTest, ::testing::Values(Kind::Minor, Kind::Offline),
                         [](const auto& tested) {
                           return tested.param == Kind::Minor ? "Minor" : "Offline";
                         });

TEST_F(PlayTimeTest, AnUnverifiedPlayerSignedInIsAskedToAuthenticateAgain) {
  PlayedToday(1.0f);
  Start(Kind::Unverified);
  std::vector<Authenticating> results;
  // Added after Start and still in time for the first result, which is delivered only in the next
  // frame.
  PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Add(
      [&results](const Authenticating& result) { results.push_back(result); });
  LogCapture log;
  driver.SetFrameSeconds(0.25);
  // Frame 1 brings the result, frame 4 completes the second and sends the new request, frame 5
  // delivers its answer.
  driver.Step(5);  // the result, the step to 0, then the plugin's answer to the new request

  EXPECT_TRUE(log.Logged("desktop plugin: authentication \"Anti_Again\""));
  EXPECT_EQ(results.size(), 2u) << "the sign-in's result, then the repeated request's";
  EXPECT_FALSE(holder->gameObject().activeSelf());
}

TEST_F(PlayTimeTest, AnUnverifiedPlayerSignedOutIsAskedToSignInAndSigningInAsksAgain) {
  PlayedToday(1.0f);
  Start(Kind::Unverified);
  driver.SetFrameSeconds(0.25);
  driver.Step();
  // Signing out after the result leaves the countdown running; whether the player is signed in
  // matters only when the allowance ends, three frames later.
  PinegroveSocialNetworksManager::Instance().SignOut("NONE");
  driver.Step(3);
  EXPECT_TRUE(SignInShown());
  EXPECT_FALSE(gotItPanel->activeSelf());

  // Started only now, so that the messages checked below belong to the sign-in the player asks for
  // and not to the silent one.
  LogCapture log;
  holder->LoginCertification();
  EXPECT_FALSE(holder->gameObject().activeSelf()) << "the panels go before the sign-in";
  EXPECT_FALSE(loginPanel->activeSelf());
  EXPECT_TRUE(log.Logged("desktop plugin: sign-in \"AntiAddic_tag\" succeeds"));
  // The sign-in's result re-enters the rules; still nothing left, and now signed in.
  driver.Step(2);
  EXPECT_TRUE(log.Logged("desktop plugin: authentication \"Anti_Again\""));
  EXPECT_FALSE(SignInShown());
}

// A guest signed in silently is not authenticated, so running out asks for a sign-in; what the
// sign-in brings decides what follows.
TEST_F(PlayTimeTest, AnUnverifiedGuestIsAskedToSignInAndPlaysOnOnceVerifiedAsAnAdult) {
  PlayedToday(1.0f);
  plugin::PluginSettings::Player guest;
  guest.kind = Kind::Unverified;
  guest.age = 0;
  guest.guest = true;
  guest.signInKind = Kind::Adult;
  Start(guest);
  driver.SetFrameSeconds(0.25);
  // The allowance ends in the fourth frame; the two further ones show that the request stays up.
  driver.Step(6);
  EXPECT_TRUE(SignInShown());

  holder->LoginCertification();
  driver.Step(2);
  EXPECT_FALSE(holder->gameObject().activeSelf());
  // The type keeps the value from the earlier unverified result, so it cannot be used to tell that
  // the player is now known to be an adult.
  EXPECT_EQ(manager->authenticatedType(), AuthenticatedType::AuthenticatedFailure)
      << "an adult's result stores nothing";
  // Ten seconds with an allowance of 0: if the countdown or its check were still active, a panel
  // would be back by now.
  driver.Step(40);
  EXPECT_FALSE(manager->isOpen());
  EXPECT_FALSE(holder->gameObject().activeSelf()) << "an adult plays on";
}

TEST_F(PlayTimeTest, AnUnverifiedGuestWhoseSignInFailsGetsTheNotice) {
  PlayedToday(1.0f);
  plugin::PluginSettings::Player guest;
  guest.kind = Kind::Unverified;
  guest.age = 0;
  guest.guest = true;
  // Does not keep the guest from being signed in silently: the allowance still runs out and the
  // request appears. Only the sign-in made from the panel fails.
  guest.signIn = false;
  Start(guest);
  driver.SetFrameSeconds(0.25);
  driver.Step(6);
  ASSERT_TRUE(SignInShown());
  holder->LoginCertification();
  driver.Step();
  EXPECT_TRUE(NoticeShown());
}

TEST_F(PlayTimeTest, OnlyASignInThePlayerAskedForShowsTheNoticeWhenItFails) {
  LogCapture log;
  Start(Kind::Unverified, -1, false);
  driver.Step();
  EXPECT_TRUE(log.Logged("在游戏中登录失败"));
  EXPECT_FALSE(holder->gameObject().activeSelf()) << "the silent sign-in only logs";
  EXPECT_FALSE(manager->isOpen()) << "without a result nothing is limited";

  // The same failing sign-in, this time requested with true, ends in the notice instead of just a
  // log line.
  manager->AuthenticatedOptionSelctedWindow(true);
  driver.Step();
  EXPECT_TRUE(NoticeShown());
}

TEST_F(PlayTimeTest, APlayerAskedToAuthenticateAgainSeesTheNoticeAtOnce) {
  Start(Kind::Again);
  driver.Step();
  EXPECT_TRUE(NoticeShown());
  EXPECT_FALSE(manager->isOpen());
  // This result grants nothing and leaves the day unmarked, unlike a minor's outside the hours.
  EXPECT_FALSE(AntiAddic::CheckNextDay());
}

TEST_F(PlayTimeTest, TheNoticesButtonQuitsTheGame) {
  Start(Kind::Again);
  driver.Step();
  // Showing the notice must not quit by itself; only its button does.
  ASSERT_FALSE(engine::App::quitRequested());
  holder->QuitGame();
  EXPECT_TRUE(engine::App::quitRequested());
}

TEST_F(PlayTimeTest, InitializeRunsOnce) {
  Start(Kind::Offline);
  driver.Step();
  // Opened after the first sign-in has been logged, so a match could only come from a second one.
  LogCapture log;
  manager->Initialize();
  driver.Step();
  EXPECT_FALSE(log.Logged("desktop plugin: sign-in")) << "no second silent sign-in";
}

// A minor plays only strictly inside "8:00" to "22:00".
struct HourCase {
  int hour;
  int minute;
  // Playing means an open manager and no notice; the test expects exactly one of the two.
  bool plays;
};

class HoursTest : public AntiAddictionTest, public ::testing::WithParamInterface<HourCase> {};

TEST_P(HoursTest, AMinorPlaysOnlyStrictlyInsideTheHours) {
  const HourCase& hours = GetParam();
  // Set before Start, because the hours are checked as soon as the result arrives.
  SetLocalTime(2026, 3, 14, hours.hour, hours.minute);
  Start(Kind::Minor);
  driver.Step();
  EXPECT_EQ(manager->authenticatedType(), AuthenticatedType::AuthenticatedUnderage);
  EXPECT_EQ(manager->isOpen(), hours.plays);
  EXPECT_EQ(NoticeShown(), !hours.plays);
  EXPECT_TRUE(AntiAddic::CheckNextDay()) << "the allowance is granted inside the hours or not";
}

// Both limits are tried a minute to either side and on the minute itself: 8:00 and 22:00 are
// already outside, 8:01 and 21:59 inside.
INSTANTIATE_TEST_SUITE_P(Times, HoursTest,
                         ::testing::Values(HourCase{7, 59, false}, HourCase{8, 0, false},
                                           HourCase{8, 1, true}, HourCase{21, 59, true},
                                           HourCase{22, 0, false}, HourCase{23, 30, false}),
                         [](const auto& tested) {
                           return "At" + std::to_string(tested.param.hour) + "h" +
                                  std::to_string(tested.param.minute);
                         });

TEST_F(PlayTimeTest, OutsideTheHoursTheNoticeComesBackEveryFrame) {
  SetLocalTime(2026, 3, 14, 21, 59, 59);
  Start(Kind::Minor);
  driver.Step();
  ASSERT_TRUE(manager->isOpen());
  EXPECT_FALSE(holder->gameObject().activeSelf());
  SetLocalTime(2026, 3, 14, 22, 0);  // while playing
  driver.Step();
  EXPECT_TRUE(NoticeShown());
  // Hides the panels again without touching the manager, which has to bring the notice back on its
  // own.
  holder->Initialize();
  driver.Step();
  EXPECT_TRUE(NoticeShown()) << "put away, it is shown again in the next frame";
}

TEST_F(PlayTimeTest, StoredHoursRuleTheMinorsTime) {
  AntiAddic::SetSetAntiAddAM("13:00");
  SetLocalTime(2026, 3, 14, 12, 30);
  EXPECT_FALSE(AntiAddic::IsCurrentInTimeScope());
  SetLocalTime(2026, 3, 14, 13, 30);
  EXPECT_TRUE(AntiAddic::IsCurrentInTimeScope());
  // Inside the hours with the default start of 8:00 but outside with the stored 13:00, so the
  // answer tells which one was used.
  SetLocalTime(2026, 3, 14, 8, 30);
  for (const char* unreadable : {"half past", "-1:00", "8", "24:00", "8:60", "08:00:00:00"}) {
    SCOPED_TRACE(unreadable);
    LogCapture log;
    AntiAddic::SetSetAntiAddAM(unreadable);
    EXPECT_TRUE(AntiAddic::IsCurrentInTimeScope()) << "an unreadable time counts as its default";
    // Needed beside the answer: "8" or "-1:00" taken at face value would also put 8:30 inside the
    // hours, and only the log shows that the text was rejected.
    EXPECT_TRUE(log.Logged(unreadable));
  }
  // Three parts are readable, unlike four. Were this replaced by the default 8:00, the time
  // 8:30:00 would count as inside.
  AntiAddic::SetSetAntiAddAM("8:30:01");
  EXPECT_FALSE(AntiAddic::IsCurrentInTimeScope()) << "seconds count too";
}

TEST_F(PlayTimeTest, ANewDayAndANewMonthAreSeenOnTheCheatResistantClock) {
  SetLocalTime(2026, 3, 31, 23, 0);
  EXPECT_TRUE(AntiAddic::CheckNextDays()) << "no earlier start: the default is the day before";
  EXPECT_FALSE(AntiAddic::CheckNextMonths()) << "the first record begins in this month";
  Start(Kind::Offline);
  // The result's arrival records today as the last start, so the day no longer counts as new.
  driver.Step();
  EXPECT_FALSE(AntiAddic::CheckNextDays());
  EXPECT_FALSE(AntiAddic::CheckNextMonths());

  SetLocalTime(2026, 4, 1, 0, 5);
  EXPECT_TRUE(AntiAddic::CheckNextDays());
  EXPECT_TRUE(AntiAddic::CheckNextMonths());
  // Asking changes the stored month, so a caller has to keep the first answer; a second call in
  // the same month gives false.
  EXPECT_FALSE(AntiAddic::CheckNextMonths()) << "the month moved on with the first answer";
}

}  // namespace
}  // namespace protection::testing
