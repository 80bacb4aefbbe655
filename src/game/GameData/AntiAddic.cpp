/*
 * Keeps the play-time and spending records and answers whether play is allowed now and whether a
 * new day or month has begun, measuring against one clock, Now(). The getters supply a default for
 * an absent key, and the allowed hours are parsed afresh at each question. CheckNextDays only
 * compares, so it keeps answering true until the caller stores a new date through
 * SetCheckAntiaddicDateTime, whereas CheckNextMonths moves its stored moment itself. The spending
 * record alone goes through Storage, which can tell a damaged entry from a missing one.
 */
#include "game/GameData/AntiAddic.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/CheatResistantClock.h"
#include "game/Preferences.h"
#include "game/Storage.h"

namespace Scripts::Services::GameData {

namespace {

constexpr std::string_view kAuthFaileTime = "AuthFaileTime";
constexpr std::string_view kCheckNextDay = "CheckNextDay";
constexpr std::string_view kAntiAddAM = "AntiAddAM";
constexpr std::string_view kAntiAddPM = "AntiAddPM";
constexpr std::string_view kAntiaddicDateTime = "AntiaddicDateTime";
constexpr std::string_view kAntiaddicMonthDatTime = "AntiaddicMonthDatTime";
constexpr std::string_view kAuthenticatedTotolMoney = "AuthenticatedTotolMoney";
constexpr std::string_view kDefaultAM = "8:00";
constexpr std::string_view kDefaultPM = "22:00";

// Yesterday as the default for an absent date makes CheckNextDays answer true, so a first start
// counts as a new day.
DateTime DayBefore(DateTime now) {
  return DateTime(now.ticks() - DateTime::kTicksPerDay, DateTimeKind::Local);
}

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

std::chrono::year_month_day CalendarDate(DateTime value) {
  // The calendar types count from 1970, so DateTime's offset to that epoch comes off first; floor
  // keeps earlier moments on their own day, where truncation would give the next one.
  const std::chrono::sys_time<Ticks> instant(Ticks(value.ticks() - DateTime::kUnixEpochTicks));
  return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(instant));
}

// The number the date reads as in the form yyyyMMdd.
std::int64_t DayNumber(DateTime value) {
  const std::chrono::year_month_day date = CalendarDate(value);
  // 31 January 2024 gives 20240131 and 1 February gives 20240201: they differ by 70, not 1, so
  // only the sign of a difference has a meaning.
  return static_cast<std::int64_t>(static_cast<int>(date.year())) * 10000 +
         static_cast<unsigned>(date.month()) * 100 + static_cast<unsigned>(date.day());
}

// The form yyyMM as a number: equal numbers are equal texts for every year the clock can give.
std::int64_t MonthNumber(DateTime value) {
  const std::chrono::year_month_day date = CalendarDate(value);
  return static_cast<std::int64_t>(static_cast<int>(date.year())) * 100 +
         static_cast<unsigned>(date.month());
}

// H:MM or H:MM:SS, as ticks since midnight.
std::optional<std::int64_t> ParseTimeOfDay(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (count < 3) {
    const auto [next, error] = std::from_chars(at, end, parts[count]);
    // from_chars accepts a minus sign and any number of digits, so both are checked here: "123:00"
    // fails on its length and "-1:00" on its sign.
    if (error != std::errc() || next == at || next - at > 2 || parts[count] < 0) {
      return std::nullopt;
    }
    ++count;
    at = next;
    if (at == end || *at != ':') {
      break;
    }
    ++at;
  }
  // A lone hour such as "8" fails on the count, and "8:00 pm" fails because text is left over
  // after the minutes.
  if (at != end || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) {
    return std::nullopt;
  }
  return ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * DateTime::kTicksPerSecond;
}

// The default is parsed without a check, so a new default must itself be a valid time of day, as
// "8:00" and "22:00" are.
std::int64_t StoredTimeOfDay(std::string_view key, std::string_view defaultText) {
  const std::string text = Preferences::GetString(key, defaultText);
  if (const auto ticks = ParseTimeOfDay(text)) {
    return *ticks;
  }
  engine::Log::Warning("AntiAddic: \"{}\" holds \"{}\", not a time of day; {} holds", key, text,
                       defaultText);
  return *ParseTimeOfDay(defaultText);
}

}  // namespace

DateTime AntiAddic::Now() {
  const Ticks local =
      std::chrono::floor<Ticks>(engine::CheatResistantClock::Now().time_since_epoch());
  return DateTime(local.count() + DateTime::kUnixEpochTicks, DateTimeKind::Local);
}

float AntiAddic::SaveAuthFaileTime() {
  return Preferences::GetFloat(kAuthFaileTime, kDailyAllowance);
}

void AntiAddic::SetSaveAuthFaileTime(float seconds) {
  Preferences::SetFloat(kAuthFaileTime, seconds);
}

// Reads a stored flag and compares no dates; that is the work of CheckNextDays.
bool AntiAddic::CheckNextDay() {
  return Preferences::GetBoolean(kCheckNextDay, false);
}

void AntiAddic::SetCheckNextDay(bool granted) {
  Preferences::SetBoolean(kCheckNextDay, granted);
}

std::string AntiAddic::SetAntiAddAM() {
  return Preferences::GetString(kAntiAddAM, kDefaultAM);
}

void AntiAddic::SetSetAntiAddAM(std::string_view timeOfDay) {
  Preferences::SetString(kAntiAddAM, timeOfDay);
}

std::string AntiAddic::SetAntiAddPM() {
  return Preferences::GetString(kAntiAddPM, kDefaultPM);
}

void AntiAddic::SetSetAntiAddPM(std::string_view timeOfDay) {
  Preferences::SetString(kAntiAddPM, timeOfDay);
}

DateTime AntiAddic::CheckAntiaddicDateTime() {
  return Preferences::GetDateTime(kAntiaddicDateTime, DayBefore(Now()));
}

void AntiAddic::SetCheckAntiaddicDateTime(DateTime value) {
  Preferences::SetDateTime(kAntiaddicDateTime, value);
}

DateTime AntiAddic::AntiaddicMonthDatTime() {
  // On the 1st this default falls in the previous month, which is why CheckNextMonths tests for
  // the key before it reads the value.
  return Preferences::GetDateTime(kAntiaddicMonthDatTime, DayBefore(Now()));
}

void AntiAddic::SetAntiaddicMonthDatTime(DateTime value) {
  Preferences::SetDateTime(kAntiaddicMonthDatTime, value);
}

std::string AntiAddic::AuthenticatedTotolMoney() {
  // Absence is settled first, so the warning below appears only for a record that exists but fails
  // its check.
  if (!Storage::HasKey(kAuthenticatedTotolMoney)) {
    return {};
  }
  if (!Storage::Get(kAuthenticatedTotolMoney)) {
    engine::Log::Warning(
        "AntiAddic: the stored spending record fails its check; this month's spending reads as "
        "none");
    return {};
  }
  return Storage::GetString(kAuthenticatedTotolMoney, {});
}

void AntiAddic::SetAuthenticatedTotolMoney(std::string_view record) {
  Storage::Set(kAuthenticatedTotolMoney, record);
  Preferences::Save();
}

void AntiAddic::ClearAuthenticatedTotolMoney() {
  Storage::DeleteKey(kAuthenticatedTotolMoney);
}

bool AntiAddic::IsCurrentInTimeScope() {
  // The remainder is the time since midnight. With the defaults, exactly 8:00 and exactly 22:00
  // are outside. The window cannot span midnight: no moment is both after 22:00 and before 6:00.
  const std::int64_t now = Now().ticks() % DateTime::kTicksPerDay;
  return now > StoredTimeOfDay(kAntiAddAM, kDefaultAM) &&
         now < StoredTimeOfDay(kAntiAddPM, kDefaultPM);
}

bool AntiAddic::CheckNextDays() {
  // A stored date later than today gives a negative difference and so answers false.
  return DayNumber(Now()) - DayNumber(CheckAntiaddicDateTime()) > 0;
}

bool AntiAddic::CheckNextMonths() {
  // One reading of the clock serves both the comparison and the stored value, so a month that
  // turns between the two steps is not missed.
  const DateTime now = Now();
  if (!Preferences::HasKey(kAntiaddicMonthDatTime)) {
    SetAntiaddicMonthDatTime(now);
    return false;
  }
  if (MonthNumber(now) == MonthNumber(AntiaddicMonthDatTime())) {
    return false;
  }
  // Moving the stored moment makes the answer true once per change of month; further calls in the
  // same month give false.
  SetAntiaddicMonthDatTime(now);
  return true;
}

}  // namespace Scripts::Services::GameData
