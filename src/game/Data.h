#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The player's saved progress apart from the carved pencil files: plain integers in the preference
// store under "0.1" followed by the key, with no digest, behind a cache that lives for the process.
// Booleans are stored as 1 and 0 and read as true only for exactly 1.
//
// A value read once is served from the cache until Clear, so the store is written only by Data for
// its own keys while the game runs; per-frame reads after the first cost one map lookup. A setter
// (and Clear) whose write fails throws engine::PreferenceStoreError and leaves the cache as it was.
class Data {
 public:
  static constexpr std::string_view version = "0.1";

  enum class Kind : std::uint8_t { Integer, Boolean };
  // A fixed key of the record: its name in the store (after the version), its default and what
  // callers see. Booleans default to 0 or 1.
  struct Field {
    std::string_view key;
    int defaultValue;
    Kind kind;
  };
  // Positions in `fields`, one per property below.
  enum FieldIndex : std::size_t {
    kGroup,
    kSet,
    kPencil,
    kMoney,
    kShape,
    kBadge,
    kMistery,
    kNoAd,
    kSound,
    kVibro,
    kZoom,
    kRated,
    kRateShowed,
    kFieldCount,
  };
  static constexpr std::array<Field, kFieldCount> fields = {{
      {"Group", 0, Kind::Integer},
      {"SetIndex", 0, Kind::Integer},
      {"PencilIndex", 0, Kind::Integer},
      {"Money", 1000, Kind::Integer},
      {"PencilShape", 0, Kind::Integer},
      {"Badge", 0, Kind::Integer},
      {"Mistery", 0, Kind::Integer},
      {"NoAd", 0, Kind::Boolean},
      {"Sound", 1, Kind::Boolean},
      {"Vibro", 1, Kind::Boolean},
      {"Zoom", 2, Kind::Integer},
      {"Rated", 0, Kind::Boolean},
      {"RateShowed", 0, Kind::Integer},
  }};

  // The value of `key`, or `value` when neither the cache nor the store holds it. The first read
  // fixes the cached value, whatever default later reads pass.
  static int Get(std::string_view key, int value);
  static void Set(std::string_view key, int value);
  static bool GetBoolean(std::string_view key, bool value);
  static void SetBoolean(std::string_view key, bool value);

  // Deletes every key of the store (the compliance records' unprefixed keys and protected entries
  // too), flushes it, empties the cache and moves the player to the other test group.
  static void Clear();
  // Forgets the cached values and keeps the store, as a new process starts: for tests that start
  // the game again in one process.
  static void ResetCache();

  // Keys built from content names; the content tool keeps names from colliding with fixed keys.
  static std::string BadgeKey(std::string_view badgeName);    // unlocked badge, bool
  static std::string PencilKey(std::string_view pencilName);  // unlocked pencil, bool
  static std::string PencilShapeKey(int shape);               // bought colour variant, bool
  static constexpr std::string_view kPencilShapePrefix = "PencilShape";
  // Whether a key built from a content name would be one of the record's own: a fixed key or a
  // bought-variant key (PencilShapeKey of any number).
  static constexpr bool IsReserved(std::string_view key) {
    if (std::any_of(fields.begin(), fields.end(),
                    [key](const Field& field) { return field.key == key; })) {
      return true;
    }
    if (!key.starts_with(kPencilShapePrefix)) {
      return false;
    }
    const std::string_view number = key.substr(kPencilShapePrefix.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
  }

  static int group();  // 0 until the analytics component assigns 1 or 2
  static void SetGroup(int value);
  static int set();  // index of the current set on the shelf
  static void SetSet(int value);
  static int pencil();  // index of the selected pencil in the current set
  static void SetPencil(int value);
  static int money();
  static void SetMoney(int value);
  static int shape();  // colour variant: 5 × set index + colour index
  static void SetShape(int value);
  static int badge();  // chosen badge: 1000 × group + position in the group
  static void SetBadge(int value);
  static int mistery();  // stars towards the next mystery box
  static void SetMistery(int value);
  static bool noAd();
  static void SetNoAd(bool value);
  static bool sound();
  static void SetSound(bool value);
  static bool vibro();
  static void SetVibro(bool value);
  static int zoom();  // camera zoom step of the settings panel
  static void SetZoom(int value);
  static bool rated();
  static void SetRated(bool value);
  static int rateShowed();  // level at which the rate prompt was last shown
  static void SetRateShowed(int value);
};
