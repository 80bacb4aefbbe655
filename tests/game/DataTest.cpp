/*
 * Pins how Data keeps the player's progress: key names, defaults, caching and clearing. Data
 * stands between the game and PreferenceStore: the first read of a key fills a cache that later
 * reads use, and a setter updates both. The tests often write through one side and read through
 * the other to tell cache and store apart. Clear empties both and leaves only the player's new
 * group.
 */
#include "game/Data.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/PreferenceStoreError.h"
#include "game/Storage.h"
#include "support/DiskFull.h"

using engine::PreferenceStore;

namespace {

// Starts every test from an empty store and an empty cache (Clear leaves only a test group).
class DataTest : public testing::Test {
 protected:
  void SetUp() override { Data::Clear(); }
};

}  // namespace

// The group is missing from this list because Clear in SetUp has already stored one.
TEST_F(DataTest, AFreshInstallHasTheDefaultProgress) {
  EXPECT_EQ(Data::money(), 1000);
  EXPECT_TRUE(Data::sound());
  EXPECT_TRUE(Data::vibro());
  EXPECT_EQ(Data::zoom(), 2);
  EXPECT_EQ(Data::set(), 0);
  EXPECT_EQ(Data::pencil(), 0);
  EXPECT_EQ(Data::shape(), 0);
  EXPECT_EQ(Data::badge(), 0);
  EXPECT_EQ(Data::mistery(), 0);
  EXPECT_FALSE(Data::noAd());
  EXPECT_FALSE(Data::rated());
  EXPECT_EQ(Data::rateShowed(), 0);
}

// A key is judged by its text alone, so this needs no fixture. PencilShape followed only by digits
// is reserved, while a letter after it, as in PencilShapes or PencilShape1a, frees the key. Case
// counts, and the empty key is free.
TEST(DataKeys, ReservedKeysAreTheFixedOnesAndTheBoughtVariants) {
  const struct {
    std::string_view key;
    bool reserved;
  } cases[] = {
      {"Money", true},          {"PencilIndex", true},    {"PencilShape", true},
      {"PencilShape12", true},  {"RateShowed", true},     {"PencilShapes", false},
      {"PencilShape1a", false}, {"PencilIndexes", false}, {"PencilRed", false},
      {"BadgeGold", false},     {"money", false},         {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Data::IsReserved(c.key), c.reserved) << c.key;
  }
  EXPECT_TRUE(Data::IsReserved(Data::PencilShapeKey(345)));
}

// Whether the key was read before or not, a setter that could not store its value throws and
// the next read gives what the store still holds.
TEST_F(DataTest, AFailedWriteReachesTheCallerAndTheCacheKeepsTheStoredValue) {
  // The lines before the failure put the keys in different states: money is cached by a read, zoom
  // by a write, and the rate count and sound have not been read since the last Clear.
  Data::SetGroup(1);
  EXPECT_EQ(Data::money(), 1000);
  Data::SetZoom(3);
  {
    // The inner block limits this object's life to the failing writes, so the reads below run
    // after it is gone.
    const DiskFull full;
    EXPECT_THROW(Data::SetMoney(5), engine::PreferenceStoreError);
    EXPECT_THROW(Data::SetZoom(4), engine::PreferenceStoreError);
    EXPECT_THROW(Data::SetRateShowed(7), engine::PreferenceStoreError);
    EXPECT_THROW(Data::SetSound(false), engine::PreferenceStoreError);
    // A Clear that fails must change nothing: the group stays 1 below, where a successful one
    // would have moved it to 2.
    EXPECT_THROW(Data::Clear(), engine::PreferenceStoreError);
  }
  EXPECT_EQ(Data::money(), 1000);
  EXPECT_EQ(Data::zoom(), 3);
  EXPECT_EQ(Data::rateShowed(), 0);
  EXPECT_TRUE(Data::sound());
  EXPECT_EQ(Data::group(), 1);
  EXPECT_EQ(PreferenceStore::GetInt("0.1Zoom"), 3);
}

TEST_F(DataTest, EachPropertyIsAPlainIntegerUnderTheVersionedKey) {
  struct Case {
    std::function<void()> write;
    const char* storedKey;
    int stored;
  };
  // Several stored names differ from their setters, such as SetIndex for SetSet and PencilIndex
  // for SetPencil. Changing one of these strings in Data would leave progress saved under the old
  // key unread.
  const Case cases[] = {
      {[] { Data::SetGroup(2); }, "0.1Group", 2},
      {[] { Data::SetSet(3); }, "0.1SetIndex", 3},
      {[] { Data::SetPencil(4); }, "0.1PencilIndex", 4},
      {[] { Data::SetMoney(-5); }, "0.1Money", -5},
      {[] { Data::SetShape(17); }, "0.1PencilShape", 17},
      {[] { Data::SetBadge(2001); }, "0.1Badge", 2001},
      {[] { Data::SetMistery(12); }, "0.1Mistery", 12},
      {[] { Data::SetNoAd(true); }, "0.1NoAd", 1},
      {[] { Data::SetSound(false); }, "0.1Sound", 0},
      {[] { Data::SetVibro(false); }, "0.1Vibro", 0},
      {[] { Data::SetZoom(4); }, "0.1Zoom", 4},
      {[] { Data::SetRated(true); }, "0.1Rated", 1},
      {[] { Data::SetRateShowed(23); }, "0.1RateShowed", 23},
      {[] { Data::SetBoolean(Data::PencilShapeKey(12), true); }, "0.1PencilShape12", 1},
      {[] { Data::SetBoolean(Data::BadgeKey("Gold"), true); }, "0.1BadgeGold", 1},
      {[] { Data::SetBoolean(Data::PencilKey("Red"), true); }, "0.1PencilRed", 1},
  };
  for (const auto& c : cases) {
    c.write();
    // Reading the store directly bypasses the cache, which would return the value even if it had
    // not been stored. The fallback of -999 matches no case, so a missing key fails.
    EXPECT_EQ(PreferenceStore::GetInt(c.storedKey, -999), c.stored) << c.storedKey;
  }
}

TEST_F(DataTest, TheFirstReadFixesTheCachedValue) {
  EXPECT_EQ(Data::Get("Key", 5), 5);
  // Even a default is cached: the first call settled on 5, so the new fallback of 7 is ignored.
  EXPECT_EQ(Data::Get("Key", 7), 5);
  // Written behind the cache's back, so the 9 stays unseen and the next read still gives 5.
  PreferenceStore::SetInt("0.1Key", 9);
  EXPECT_EQ(Data::Get("Key", 7), 5);
  EXPECT_FALSE(PreferenceStore::HasKey("0.1Key2"));
  Data::Set("Key2", 3);
  EXPECT_EQ(Data::Get("Key2", 0), 3);
}

TEST_F(DataTest, AStoredValueIsReadOnceAndBooleansAreTrueOnlyForOne) {
  const std::pair<int, bool> stored[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& [value, sound] : stored) {
    // Without this the second round would get the first round's values from the cache.
    Data::Clear();
    PreferenceStore::SetInt("0.1Sound", value);
    PreferenceStore::SetInt("0.1Money", value);
    EXPECT_EQ(Data::sound(), sound) << value;
    // Money returns the raw number, which shows that 2 and -1 did arrive from the store and that
    // only the boolean reading turns them into false.
    EXPECT_EQ(Data::money(), value);
  }
}

TEST_F(DataTest, ClearMovesThePlayerToTheOtherGroup) {
  // Group 0 moves to 1, and after that each Clear swaps 1 and 2.
  const std::pair<int, int> groups[] = {{0, 1}, {1, 2}, {2, 1}};
  for (const auto& [before, after] : groups) {
    Data::SetGroup(before);
    Data::Clear();
    EXPECT_EQ(Data::group(), after) << before;
    // The new group must be in the store as well as in the cache, or it would be lost at the next
    // start.
    EXPECT_EQ(PreferenceStore::GetInt("0.1Group", 0), after);
  }
}

TEST_F(DataTest, ClearDeletesEveryKeyOfTheStoreButTheNewGroup) {
  Data::SetMoney(5);
  Data::SetSound(false);
  // These keys lack the 0.1 prefix, so a Clear that went by the prefix would leave them behind.
  PreferenceStore::SetInt("PrivacyPolicyPop", 1);
  PreferenceStore::SetString("AntiaddicDateTime", "ACBkVcWZ3Eg=");
  Scripts::Services::Storage::Set("Protected", 3);
  Data::Clear();
  EXPECT_FALSE(PreferenceStore::HasKey("PrivacyPolicyPop"));
  EXPECT_FALSE(PreferenceStore::HasKey("AntiaddicDateTime"));
  EXPECT_FALSE(PreferenceStore::HasKey("Protected"));
  EXPECT_FALSE(PreferenceStore::HasKey("0.1Money"));
  // Back at 1000 and not 5, which shows that the cache was emptied together with the store.
  EXPECT_EQ(Data::money(), 1000);
  EXPECT_TRUE(Data::sound());
}
