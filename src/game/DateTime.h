#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Scripts::Services {

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };

// A calendar instant as ticks of 100 ns since 0001-01-01 00:00:00 together with the clock it was
// read from, and its 64-bit packed form kept by the stores:
//
//   bits 0-61   tick count; a local time keeps its UTC equivalent (local ticks minus the zone's
//               offset at that moment), wrapped by 2^62 when that is negative
//   bit 62      UTC
//   bit 63      local (bit 63 wins when both are set)
//   neither     unspecified
class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 864'000'000'000;
  static constexpr std::int64_t kMaxTicks =
      3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  // `ticks` must lie within 0 ... kMaxTicks.
  DateTime(std::int64_t ticks, DateTimeKind kind);

  static DateTime Now();
  static DateTime UtcNow();

  std::int64_t ticks() const noexcept { return ticks_; }
  DateTimeKind kind() const noexcept { return kind_; }
  int second() const noexcept { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }

  std::int64_t ToBinary() const;
  // Nothing when the packed value names no valid instant (an edited store).
  static std::optional<DateTime> FromBinary(std::int64_t packed);

  // The packed form as both stores keep it: 8 bytes, little-endian.
  std::array<std::uint8_t, 8> ToBytes() const;
  // Reads the first 8 bytes; nothing when there are fewer or they name no valid instant.
  static std::optional<DateTime> FromBytes(std::span<const std::uint8_t> bytes);

  // The local zone's offset from UTC in ticks at a UTC instant; outside the valid range the offset
  // at the nearest end of it.
  static std::int64_t LocalOffsetAt(std::int64_t utcTicks);

  friend bool operator==(const DateTime&, const DateTime&) = default;

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Scripts::Services
