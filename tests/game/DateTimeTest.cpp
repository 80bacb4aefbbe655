/*
 * Checks how a DateTime converts to and from its packed 64-bit form, in which the ticks fill the
 * low 62 bits and the top two bits carry the kind. Utc and Unspecified values keep their ticks,
 * while Local ones are stored as UTC and so depend on the time zone of the process. Tests that
 * need a known zone use the ZonedDateTime fixture and call UseZone before any conversion. The last
 * test compares the two clock readings, UtcNow and Now.
 */
#include "game/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

using Scripts::Services::DateTime;
using Scripts::Services::DateTimeKind;

namespace {

constexpr std::int64_t kHour = 3600 * DateTime::kTicksPerSecond;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
// The span of the 62 tick bits. A negative UTC tick count is stored with this added, so −1 becomes
// kWrap − 1.
constexpr std::int64_t kWrap = std::int64_t{1} << 62;

// The result carries no kind. Local cases pass in a wall time written as if it were UTC, and
// subtract the zone offset themselves.
std::int64_t TicksOfUnixSeconds(std::int64_t seconds) {
  return DateTime::kUnixEpochTicks + seconds * DateTime::kTicksPerSecond;
}

// Runs each test in a fixed zone given as a POSIX rule, so no zone database is needed, and puts
// the machine's zone back afterwards.
class ZonedDateTime : public testing::Test {
 protected:
  void SetUp() override {
    // The value is copied, because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    if (const char* zone = std::getenv("TZ")) {
      saved_ = zone;
    }
  }
  void TearDown() override {
    // An unset TZ is removed again rather than set to an empty string, since the two can select
    // different zones. The tzset call that follows makes the C library take up the change.
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  // POSIX rules count the offset westwards: "XXX-5" is five hours ahead of UTC and "XXX+5" five
  // hours behind.
  static void UseZone(const char* rule) {
    ::setenv("TZ", rule, 1);
    ::tzset();
  }

 private:
  // Empty when TZ was not set before the test.
  std::optional<std::string> saved_;
};

// One hour ahead of UTC, and two from the last Sunday of March to the last Sunday of October.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace

TEST(DateTime, UtcAndUnspecifiedKeepTheirTicksWithTheKindBits) {
  const std::int64_t ticks = TicksOfUnixSeconds(1719835200);
  EXPECT_EQ(DateTime(ticks, DateTimeKind::Unspecified).ToBinary(), ticks);
  EXPECT_EQ(static_cast<std::uint64_t>(DateTime(ticks, DateTimeKind::Utc).ToBinary()),
            static_cast<std::uint64_t>(ticks) | kUtcBit);
  for (const auto kind : {DateTimeKind::Unspecified, DateTimeKind::Utc}) {
    const DateTime value(ticks, kind);
    EXPECT_EQ(DateTime::FromBinary(value.ToBinary()), value);
  }
}

TEST(DateTime, TicksBeyondTheLastDayAreInvalidForUtcAndUnspecified) {
  const auto beyond = static_cast<std::uint64_t>(DateTime::kMaxTicks + 1);
  // The conversion gives an empty result here instead of clamping to the last day.
  EXPECT_FALSE(DateTime::FromBinary(static_cast<std::int64_t>(beyond)));
  EXPECT_FALSE(DateTime::FromBinary(static_cast<std::int64_t>(beyond | kUtcBit)));
  EXPECT_EQ(DateTime::FromBinary(DateTime::kMaxTicks),
            DateTime(DateTime::kMaxTicks, DateTimeKind::Unspecified));
}

TEST_F(ZonedDateTime, LocalTimeIsStoredAsItsUtcEquivalentWithTheOffsetOfThatMoment) {
  UseZone(kCentralEurope);
  struct Case {
    std::int64_t localSeconds;  // local wall time, written as if it were UTC
    std::int64_t offset;
  };
  const Case cases[] = {
      {1719835200, 2 * kHour},  // 2024-07-01 12:00, summer time
      {1705320000, 1 * kHour},  // 2024-01-15 12:00, winter time
  };
  for (const auto& [localSeconds, offset] : cases) {
    const std::int64_t local = TicksOfUnixSeconds(localSeconds);
    const auto packed = static_cast<std::uint64_t>(DateTime(local, DateTimeKind::Local).ToBinary());
    // Noon in July is stored as 10:00 UTC and noon in January as 11:00, so the offset has to come
    // from the date being converted and not from today's.
    EXPECT_EQ(packed, static_cast<std::uint64_t>(local - offset) | kLocalBit);
    EXPECT_EQ(DateTime::FromBinary(static_cast<std::int64_t>(packed)),
              DateTime(local, DateTimeKind::Local));
  }
}

TEST_F(ZonedDateTime, BothKindBitsReadAsLocal) {
  UseZone("UTC0");
  const std::int64_t ticks = TicksOfUnixSeconds(1719835200);
  const auto packed =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kUtcBit | kLocalBit);
  // With a zone offset of zero the ticks come back unchanged, which leaves the kind as the only
  // thing the two bits can alter.
  EXPECT_EQ(DateTime::FromBinary(packed), DateTime(ticks, DateTimeKind::Local));
}

TEST_F(ZonedDateTime, TheFirstAndLastInstantsSurviveZonesOnEitherSideOfUtc) {
  for (const char* zone : {"XXX-5", "XXX+5", "XXX-14", "XXX+12"}) {
    UseZone(zone);
    // Tick 0 falls below the UTC range in zones east of UTC, and kMaxTicks goes past it in zones
    // west of UTC, so both ends of the calendar are crossed.
    for (const std::int64_t ticks : {std::int64_t{0}, std::int64_t{1}, DateTime::kMaxTicks}) {
      const DateTime local(ticks, DateTimeKind::Local);
      EXPECT_EQ(DateTime::FromBinary(local.ToBinary()), local) << zone << " " << ticks;
    }
  }
  // East of UTC the first moments have a negative UTC equivalent, wrapped by 2^62.
  UseZone("XXX-5");
  EXPECT_EQ(static_cast<std::uint64_t>(DateTime(0, DateTimeKind::Local).ToBinary()),
            static_cast<std::uint64_t>(kWrap - 5 * kHour) | kLocalBit);
}

TEST_F(ZonedDateTime, ExtremePackedValuesNeverOverflow) {
  // Run under the sanitizers, these would report any signed overflow in the conversion.
  for (const char* zone : {"UTC0", "XXX-14", "XXX+12", kCentralEurope}) {
    UseZone(zone);
    for (const std::int64_t packed :
         {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
          std::int64_t{-1}, kWrap - 1, kWrap, kWrap - DateTime::kTicksPerDay,
          kWrap - DateTime::kTicksPerDay + 1,
          static_cast<std::int64_t>(static_cast<std::uint64_t>(DateTime::kMaxTicks + 1) |
                                    kLocalBit)}) {
      const auto value = DateTime::FromBinary(packed);
      // A packed value may be refused. The range is required only of those that are accepted.
      if (value) {
        EXPECT_GE(value->ticks(), 0);
        EXPECT_LE(value->ticks(), DateTime::kMaxTicks);
      }
    }
  }
}

TEST_F(ZonedDateTime, ANegativeLocalResultIsMovedOnByADay) {
  // In a zone west of UTC the UTC instant 0 reads as a local time before the calendar starts.
  UseZone("XXX+5");
  const auto packed = static_cast<std::int64_t>(kLocalBit);
  // Instant 0 less five hours is −5 h, and adding a day gives 19:00 on the first day.
  EXPECT_EQ(DateTime::FromBinary(packed),
            DateTime(DateTime::kTicksPerDay - 5 * kHour, DateTimeKind::Local));
}

TEST_F(ZonedDateTime, NowIsLocalAndAheadOfUtcByTheZoneOffset) {
  UseZone("XXX-3");
  // UTC is read first, so the time between the two calls can only add to the three hours. The
  // tolerance of 60 seconds absorbs it.
  const DateTime utc = DateTime::UtcNow();
  const DateTime local = DateTime::Now();
  EXPECT_EQ(local.kind(), DateTimeKind::Local);
  EXPECT_NEAR(static_cast<double>(local.ticks() - utc.ticks()), static_cast<double>(3 * kHour),
              static_cast<double>(60 * DateTime::kTicksPerSecond));
}
