/*
 * Reads the clock as 100 ns ticks and converts such times to and from a packed 64-bit form. Local
 * times are packed as their UTC equivalent, so packing subtracts the zone offset and unpacking
 * adds it again, with the zone rules in force at that moment. The byte functions only wrap the
 * packed form in little-endian order.
 */
#include "game/DateTime.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <ctime>

#include "engine/core/Assert.h"
#include "engine/platform/WallClock.h"
#include "game/ByteOrder.h"

namespace Scripts::Services {

namespace {

constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::int64_t kTickMask = (std::int64_t{1} << 62) - 1;
constexpr std::int64_t kWrap = std::int64_t{1} << 62;

// Division in C++ rounds towards zero, which would put instants before 1970 a second late: -1 tick
// must give second -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  ENGINE_ASSERT(ticks >= 0 && ticks <= kMaxTicks,
                "DateTime: ticks outside 0001-01-01 ... 9999-12-31");
}

DateTime DateTime::UtcNow() {
  const auto now = engine::WallClock::Now().time_since_epoch();
  const auto ticks =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
          now);
  return DateTime(kUnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  const std::int64_t utc = UtcNow().ticks();
  // Near either end of the range the offset could push the sum outside it and trip the
  // constructor's assertion.
  return DateTime(std::clamp(utc + LocalOffsetAt(utc), std::int64_t{0}, kMaxTicks),
                  DateTimeKind::Local);
}

std::int64_t DateTime::LocalOffsetAt(std::int64_t utcTicks) {
  const std::int64_t clamped = std::clamp(utcTicks, std::int64_t{0}, kMaxTicks);
  const std::time_t seconds =
      static_cast<std::time_t>(FloorDiv(clamped - kUnixEpochTicks, kTicksPerSecond));
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) {
    return 0;
  }
  return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

std::int64_t DateTime::ToBinary() const {
  switch (kind_) {
    case DateTimeKind::Unspecified:
      return ticks_;
    case DateTimeKind::Utc:
      return std::bit_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kUtcBit);
    case DateTimeKind::Local:
      break;
  }
  // The offset belongs to the UTC instant, which is unknown until the offset is: estimate it from
  // the local ticks read as UTC, then take the offset at the instant that estimate gives.
  const std::int64_t guess = LocalOffsetAt(ticks_);
  // Example: New York moves from -5 h to -4 h at 07:00 UTC. For 04:00 local the guess is -5 h,
  // which gives 09:00 UTC, where the offset is -4 h, so the result is 08:00 UTC.
  std::int64_t utc = ticks_ - LocalOffsetAt(ticks_ - guess);
  if (utc < 0) {
    // At UTC+2, midnight on 0001-01-01 is two hours below zero; wrapping keeps bits 62 and 63 free
    // for the kind.
    utc += kWrap;
  }
  return std::bit_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalBit);
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t packed) {
  const auto bits = std::bit_cast<std::uint64_t>(packed);
  std::int64_t ticks = packed & kTickMask;
  if ((bits & kLocalBit) != 0) {
    // Counts just below 2^62 are negative UTC equivalents of times early on 0001-01-01.
    if (ticks > kWrap - kTicksPerDay) {
      ticks -= kWrap;
    }
    std::int64_t local = ticks + LocalOffsetAt(ticks);
    if (local < 0) {
      // Happens when the offset is now smaller than at packing: -2 h read at +1 h gives -1 h,
      // which becomes 23:00.
      local += kTicksPerDay;
    }
    if (local < 0 || local > kMaxTicks) {
      return std::nullopt;
    }
    return DateTime(local, DateTimeKind::Local);
  }
  // 62 bits can hold counts beyond the year 9999, which the constructor would reject.
  if (ticks > kMaxTicks) {
    return std::nullopt;
  }
  return DateTime(ticks, (bits & kUtcBit) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::array<std::uint8_t, 8> DateTime::ToBytes() const {
  return ToLittleEndian<8>(static_cast<std::uint64_t>(ToBinary()));
}

std::optional<DateTime> DateTime::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8) {
    return std::nullopt;
  }
  return FromBinary(static_cast<std::int64_t>(FromLittleEndian(bytes, 8)));
}

}  // namespace Scripts::Services
