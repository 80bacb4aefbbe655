#pragma once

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

  // The value of `key`, or `value` when neither the cache nor the store holds it. The first read
  // fixes the cached value, whatever default later reads pass.
  static int Get(std::string_view key, int value);
  static void Set(std::string_view key, int value);
  static bool GetBoolean(std::string_view key, bool value);
  static void SetBoolean(std::string_view key, bool value);

  // Deletes every key of the store (the compliance records' unprefixed keys and protected entries
  // too), flushes it, empties the cache and moves the player to the other test group.
  static void Clear();

  // Keys built from content names; the content tool keeps names from colliding with fixed keys.
  static std::string BadgeKey(std::string_view badgeName);    // unlocked badge, bool
  static std::string PencilKey(std::string_view pencilName);  // unlocked pencil, bool
  static std::string PencilShapeKey(int shape);               // bought colour variant, bool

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
