/*
 * Pins down how Storage writes typed values into PreferenceStore and what it returns for sound,
 * damaged, short or missing entries. An entry is Base64 text holding a 16-byte hash followed by
 * the payload, and the hash is tied to the key. A read decodes the text, checks the hash and then
 * fits the payload to the type asked for, falling back to the caller's default when a stage fails.
 * Booleans can also go through a cache that outlives the store's clearing, so the tests of it use
 * keys of their own.
 */
#include "game/Storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/PreferenceStoreError.h"
#include "game/Base64.h"
#include "support/DiskFull.h"
#include "support/LogCapture.h"

using engine::PreferenceStore;
using Scripts::Services::DateTime;
using Scripts::Services::DateTimeKind;
using Scripts::Services::Storage;

namespace {

// Not ASCII, so a reversal by character instead of by byte gives a different digest.
constexpr std::string_view kKey = "Ключ✓";

class StorageTest : public testing::Test {
 protected:
  // Empties the store before each test, so checks for absent keys don't depend on test order. The
  // cached booleans are not part of the store and are not cleared by this.
  void SetUp() override { PreferenceStore::DeleteAll(); }
};

}  // namespace

TEST_F(StorageTest, EachTypeIsStoredInItsExactForm) {
  // Ticks are 100 ns long, so the seconds since the Unix epoch are multiplied by ten million
  // before being added.
  const std::int64_t ticks = DateTime::kUnixEpochTicks + std::int64_t{1719835200} * 10'000'000;
  struct Case {
    const char* name;
    std::function<void()> write;
    std::string_view stored;  // worked out independently of this code
  };
  const Case cases[] = {
      {"int 1000", [] { Storage::Set(kKey, 1000); }, "AJa4W+oSTNNwJCzSE2ir+egDAGU="},
      {"int -2", [] { Storage::Set(kKey, -2); }, "/2abr4t0Hr8TrlB48bcMAP7//yA="},
      {"true", [] { Storage::Set(kKey, true); }, "AQSlIkTX7m326b5WalEnTUs="},
      {"false", [] { Storage::Set(kKey, false); }, "AMjXOZS24hiesSmU6yQDwug="},
      {"float 0.75", [] { Storage::Set(kKey, 0.75f); }, "P0mzxvd1dXJ7fV8Cu3XUFQAAQHc="},
      {"utc date-time", [&] { Storage::Set(kKey, DateTime(ticks, DateTimeKind::Utc)); },
       "SDojwyT+XS4P3eBbi+wPJwAgZFXFmdzk"},
      {"text", [] { Storage::Set(kKey, "Привет"); }, "guYEXKlHAdzmKJDICFQbsNCf0YDQuNCy0LXRdg=="},
      {"empty text", [] { Storage::Set(kKey, ""); }, "jCT0G8XhUCymc/x9q6SsTQ=="},
  };
  // All cases write to the same key, so each must be compared before the next write replaces it.
  // Comparing with fixed text also catches a format change made to writer and reader alike, which
  // a round trip would miss.
  for (const auto& c : cases) {
    c.write();
    EXPECT_EQ(PreferenceStore::GetString(kKey), c.stored) << c.name;
  }
}

TEST_F(StorageTest, EachTypeReadsBackWhatWasWritten) {
  // The largest tick count shows that no high bits are lost on the way.
  const DateTime when(DateTime::kMaxTicks, DateTimeKind::Utc);
  Storage::Set("i", -123456);
  // 0.5 has an exact binary form, so the value can be compared for equality.
  Storage::Set("f", -0.5f);
  Storage::Set("d", when);
  Storage::Set("s", std::string("Grüße\nund Zeilen"));
  Storage::Set("b", true);
  EXPECT_EQ(Storage::GetInt("i", 0), -123456);
  EXPECT_EQ(Storage::GetSingle("f", 0.0f), -0.5f);
  EXPECT_EQ(Storage::GetDateTime("d", DateTime()), when);
  EXPECT_EQ(Storage::GetString("s", "default"), "Grüße\nund Zeilen");
  EXPECT_TRUE(Storage::GetBoolean("b", false, false));
}

TEST_F(StorageTest, BlocksOfFifteenBytesAreAbsentAndSixteenGiveAnEmptyPayload) {
  // Fifteen bytes cannot hold the 16-byte hash, so there is no entry to speak of. Sixteen bytes
  // are a hash with nothing after it, which is a valid entry with an empty payload.
  PreferenceStore::SetString("short", Base64::Encode(std::vector<std::uint8_t>(15)));
  EXPECT_FALSE(Storage::Get("short").has_value());

  Storage::Set("empty", "");
  EXPECT_EQ(Base64::Decode(PreferenceStore::GetString("empty"))->size(), 16u);
  EXPECT_EQ(Storage::Get("empty"), Storage::Bytes{});
  // An entry that is present but empty gives its own empty text, not the default.
  EXPECT_EQ(Storage::GetString("empty", "default"), "");
}

TEST_F(StorageTest, ACopiedOrEditedEntryReadsAsTheDefaultAndStaysInTheStore) {
  Storage::Set("Money", 1000);
  const std::string original = PreferenceStore::GetString("Money");
  std::string flipped = original;
  // Picks a character certain to differ from the old one and still in the Base64 alphabet.
  flipped[3] = flipped[3] == 'A' ? 'B' : 'A';

  // The hash depends on the key, so even the unchanged text of Money is refused under Gold.
  const std::pair<std::string_view, std::string> edits[] = {
      {"copied under another key", original},
      {"one character changed", flipped},
      {"line break", original.substr(0, 8) + "\n" + original.substr(8)},
      {"trailing line break", original + "\n"},
      {"blank", " " + original},
      {"url-safe alphabet", "-_" + original.substr(2)},
      {"not even Base64", "1000"},
  };
  for (const auto& [what, text] : edits) {
    PreferenceStore::SetString("Gold", text);
    EXPECT_EQ(Storage::GetInt("Gold", -1), -1) << what;
    EXPECT_FALSE(Storage::Get("Gold").has_value()) << what;
    EXPECT_EQ(PreferenceStore::GetString("Gold"), text) << what << " was repaired";
  }
  // The original entry still reads as 1000, so the defaults above don't come from a failed first
  // write.
  EXPECT_EQ(Storage::GetInt("Money", -1), 1000);
}

TEST_F(StorageTest, AbsentAndEmptyEntriesGiveTheDefaultSilently) {
  LogCapture log;
  PreferenceStore::SetString("blank", "");
  // An empty stored string counts as no entry, just like a missing key. Neither is an error, so
  // nothing may be logged.
  for (const std::string_view key : {"missing", "blank"}) {
    EXPECT_EQ(Storage::GetInt(key, 7), 7);
    EXPECT_EQ(Storage::GetSingle(key, 1.5f), 1.5f);
    EXPECT_EQ(Storage::GetString(key, "d"), "d");
    EXPECT_TRUE(Storage::GetBoolean(key, true, false));
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StorageTest, APayloadNarrowerThanTheTypeGivesTheDefaultWithOneWarning) {
  // Two bytes are too few for an int, a float or a date-time, and an empty payload is too short
  // even for a boolean. The capture starts after the writes, so the four lines counted at the end
  // are one per failed read.
  Storage::Set("two", "ab");
  Storage::Set("none", "");
  LogCapture log;
  EXPECT_EQ(Storage::GetInt("two", 9), 9);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(Storage::GetSingle("two", 2.5f), 2.5f);
  EXPECT_EQ(Storage::GetDateTime("two", DateTime(5, DateTimeKind::Utc)),
            DateTime(5, DateTimeKind::Utc));
  EXPECT_TRUE(Storage::GetBoolean("none", true, false));
  EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(StorageTest, AnInvalidPackedDateTimeGivesTheDefault) {
  // Set gives these bytes a valid hash and eight is the right width, so only the range check on
  // the ticks can refuse them. All bytes are equal, so the byte order doesn't matter.
  Storage::Set("when", std::vector<std::uint8_t>(8, 0x3F));  // ticks far beyond year 9999
  LogCapture log;
  EXPECT_EQ(Storage::GetDateTime("when", DateTime()), DateTime());
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(StorageTest, IllFormedTextReadsWithReplacementCharacters) {
  // 0xFF can never occur in UTF-8 and becomes one U+FFFD. 0xE2 0x82 is the start of a three-byte
  // character cut short, and the two bytes together become a single U+FFFD.
  Storage::Set("name", std::vector<std::uint8_t>{'a', 0xFF, 'b', 0xE2, 0x82});
  EXPECT_EQ(Storage::GetString("name", ""), "a\uFFFDb\uFFFD");
}

TEST_F(StorageTest, ANullTextStoresNothingAndIsRefused) {
  const char* missing = nullptr;
  try {
    Storage::Set("name", missing);
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Using null is forbidden");
  }
  // The refusal comes before anything is written, so no entry is left behind.
  EXPECT_FALSE(Storage::HasKey("name"));
}

TEST_F(StorageTest, HasKeyDoesNotCheckTheEntry) {
  PreferenceStore::SetString("junk", "not an entry");
  EXPECT_TRUE(Storage::HasKey("junk"));
  Storage::DeleteKey("junk");
  EXPECT_FALSE(Storage::HasKey("junk"));
}

TEST_F(StorageTest, CachedBooleansFollowTheirRules) {
  // Keys are unique to this test: the cache lives for the whole process.
  Storage::Set("cache.never-read", true);
  EXPECT_TRUE(Storage::GetBoolean("cache.never-read", false, true)) << "a write adds no key";

  // The third argument turns the cache on. This read finds no entry and caches the default false,
  // so the next write has to update the cache for the following read to give true.
  EXPECT_FALSE(Storage::GetBoolean("cache.absent", false, true));
  Storage::Set("cache.absent", true);
  EXPECT_TRUE(Storage::GetBoolean("cache.absent", false, true)) << "a write refreshes a cached key";

  Storage::Set("cache.deleted", true);
  EXPECT_TRUE(Storage::GetBoolean("cache.deleted", false, true));
  // Deleting removes the stored entry but leaves the cached true in place. A read without the
  // cache finds nothing and returns its default, false.
  Storage::DeleteKey("cache.deleted");
  EXPECT_TRUE(Storage::GetBoolean("cache.deleted", false, true));
  EXPECT_FALSE(Storage::GetBoolean("cache.deleted", false, false));

  EXPECT_TRUE(Storage::GetBoolean("cache.default", true, true));
  EXPECT_TRUE(Storage::GetBoolean("cache.default", false, true)) << "the first default sticks";

  // A cached key no longer looks at the store at all.
  Storage::Set("cache.edited", false);
  EXPECT_FALSE(Storage::GetBoolean("cache.edited", true, true));
  PreferenceStore::SetString("cache.edited", "damaged");
  EXPECT_FALSE(Storage::GetBoolean("cache.edited", true, true));
  // With the cache off the damaged entry is really read, and the default comes back.
  EXPECT_TRUE(Storage::GetBoolean("cache.edited", true, false));
}

TEST_F(StorageTest, AFailedWriteReachesTheCallerAndTheCacheKeepsTheStoredValue) {
  Storage::Set(kKey, 7);
  // There is no entry yet, so this puts false in the cache for the failed write below to leave
  // alone.
  EXPECT_FALSE(Storage::GetBoolean("failed.cached", false, true));
  {
    // Writes and deletions fail for as long as this object lives, so the block's end restores the
    // store before the checks.
    const DiskFull full;
    EXPECT_THROW(Storage::Set(kKey, 8), engine::PreferenceStoreError);
    EXPECT_THROW(Storage::Set("failed.cached", true), engine::PreferenceStoreError);
    EXPECT_THROW(Storage::DeleteKey(kKey), engine::PreferenceStoreError);
  }
  EXPECT_EQ(Storage::GetInt(kKey, 0), 7);
  // The answer is false although the default is true, so it comes from the cache, and the failed
  // write of true did not get into it.
  EXPECT_FALSE(Storage::GetBoolean("failed.cached", true, true));
  EXPECT_FALSE(Storage::GetBoolean("failed.cached", false, false));
}

TEST(StorageHelpers, IsValidHashComparesThePrefixAndRefusesShortData) {
  // The second argument is the hash and is compared with the start of the data: {1, 2} matches {1,
  // 2, 3, 4}. Data shorter than the hash is refused, not read past its end.
  const std::vector<std::uint8_t> data{1, 2, 3, 4};
  EXPECT_TRUE(Storage::IsValidHash(data, std::vector<std::uint8_t>{1, 2}));
  EXPECT_FALSE(Storage::IsValidHash(data, std::vector<std::uint8_t>{1, 3}));
  EXPECT_FALSE(Storage::IsValidHash(std::vector<std::uint8_t>{1}, std::vector<std::uint8_t>{1, 2}));
}

TEST(StorageHelpers, GetHashDataReversesTheKeyByteByByte) {
  // In UTF-8 "aé" is 61 C3 A9, so the reversed bytes are A9 C3 61. The payload follows in its own
  // order.
  const auto data = Storage::GetHashData("aé", std::vector<std::uint8_t>{7});
  EXPECT_EQ(data, (Storage::Bytes{0xA9, 0xC3, 'a', 7}));
}
