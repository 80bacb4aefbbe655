#pragma once

#include <string>
#include <string_view>

#include "game/DateTime.h"

namespace Scripts::Services::GameData {

// The anti-addiction records, in the preference store under keys without the progress prefix:
//
//   "AuthFaileTime"            float      remaining play allowance today, seconds (5400)
//   "CheckNextDay"             1 / 0      today's allowance has been granted (false)
//   "AntiAddAM", "AntiAddPM"   text       the hours when minors may play ("8:00", "22:00")
//   "AntiaddicDateTime"        date-time  the last start of the flow (now − 1 day)
//   "AntiaddicMonthDatTime"    date-time  a moment in the month of the spending record
//   "AuthenticatedTotolMoney"  text       the month's spending, kept in the protected store so
//                                         that an edited or copied record is caught
//
// "Now" is the local time of the engine's cheat-resistant clock, so setting the device clock back
// gains no allowance and no hours.
class AntiAddic {
 public:
  static constexpr float kDailyAllowance = 5400.0f;

  static float SaveAuthFaileTime();
  static void SetSaveAuthFaileTime(float seconds);
  static bool CheckNextDay();
  static void SetCheckNextDay(bool granted);
  static std::string SetAntiAddAM();
  static void SetSetAntiAddAM(std::string_view timeOfDay);
  static std::string SetAntiAddPM();
  static void SetSetAntiAddPM(std::string_view timeOfDay);
  static DateTime CheckAntiaddicDateTime();
  static void SetCheckAntiaddicDateTime(DateTime value);
  static DateTime AntiaddicMonthDatTime();
  static void SetAntiaddicMonthDatTime(DateTime value);

  // Empty when absent; an entry that fails the protected store's check reads as empty too, with
  // one log line.
  static std::string AuthenticatedTotolMoney();
  // One committed write of the preference store, then made durable.
  static void SetAuthenticatedTotolMoney(std::string_view record);
  static void ClearAuthenticatedTotolMoney();

  // Now's time of day lies strictly between the two stored times of day. A stored time that does
  // not read as H:MM or H:MM:SS counts as its default, with a log line.
  static bool IsCurrentInTimeScope();
  // Now falls on a later calendar date than CheckAntiaddicDateTime.
  static bool CheckNextDays();
  // Now falls in another month than AntiaddicMonthDatTime, which then moves to now. Without a
  // stored month the record begins in this one: now is stored and the answer is false.
  static bool CheckNextMonths();

  // The cheat-resistant clock's local time.
  static DateTime Now();
};

}  // namespace Scripts::Services::GameData
