/*
 * Runs PreferenceStore against a real SQLite file in a fresh folder per test. The store is reached
 * through static calls that share one open database, so the fixture opens it before a test and
 * closes it afterwards, and a test that edits the file on disk closes the store first. Persistence
 * is checked by reopening, by copying the file and by killing a forked writer. The failure tests
 * fill the disk, spoil the file or block its path, and expect an error, a file moved aside or a
 * store kept in memory with a log line.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/platform/PreferenceStoreError.h"
#include "support/DiskFull.h"

namespace engine {
namespace {

class PreferenceStoreTest : public test::PlatformFixture {
 protected:
  // The base SetUp has to run first, because it creates the folder that the database file is
  // opened in.
  void SetUp() override {
    PlatformFixture::SetUp();
    file_ = folder() / PreferenceStore::kFileName;
    PreferenceStore::Open(file_);
  }
  void TearDown() override {
    PreferenceStore::Close();
    PlatformFixture::TearDown();
  }

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

TEST_F(PreferenceStoreTest, ValuesOfEachTypeRoundTrip) {
  // The explicit length keeps the byte after the NUL; built from the literal alone, the string
  // would end at "a".
  const std::string withNul("a\0b", 3);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
  // negation would not be an int literal.
  PreferenceStore::SetInt("int", -2147483647 - 1);
  PreferenceStore::SetFloat("float", 0.1f);
  PreferenceStore::SetString("text", "Карандаш 铅笔");
  PreferenceStore::SetString("nul", withNul);
  PreferenceStore::SetString("", "empty key");
  PreferenceStore::SetString("emptyText", "");

  EXPECT_EQ(PreferenceStore::GetInt("int"), -2147483647 - 1);
  EXPECT_EQ(PreferenceStore::GetFloat("float"), 0.1f);
  EXPECT_EQ(PreferenceStore::GetString("text"), "Карандаш 铅笔");
  EXPECT_EQ(PreferenceStore::GetString("nul"), withNul);
  EXPECT_EQ(PreferenceStore::GetString(""), "empty key");
  // The default differs from the stored value on purpose: getting "" back shows that an empty text
  // counts as stored and not as missing.
  EXPECT_EQ(PreferenceStore::GetString("emptyText", "default"), "");
  EXPECT_TRUE(PreferenceStore::HasKey("emptyText"));
}

TEST_F(PreferenceStoreTest, MissingKeysGiveTheDefaults) {
  EXPECT_EQ(PreferenceStore::GetInt("missing"), 0);
  EXPECT_EQ(PreferenceStore::GetFloat("missing"), 0.0f);
  EXPECT_EQ(PreferenceStore::GetString("missing"), "");
  EXPECT_EQ(PreferenceStore::GetInt("missing", 7), 7);
  EXPECT_EQ(PreferenceStore::GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(PreferenceStore::GetString("missing", "x"), "x");
  EXPECT_FALSE(PreferenceStore::HasKey("missing"));
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValueAndOtherTypesReadAsDefault) {
  PreferenceStore::SetInt("key", 5);
  PreferenceStore::SetString("key", "five");
  EXPECT_EQ(PreferenceStore::GetString("key"), "five");
  // Nothing is converted between types. Defaults of -1 tell "stored as another type" apart from a
  // value that was read, which a plain 0 would not do as clearly.
  EXPECT_EQ(PreferenceStore::GetInt("key", -1), -1);
  EXPECT_EQ(PreferenceStore::GetFloat("key", -1.0f), -1.0f);

  PreferenceStore::SetFloat("key", 5.0f);
  EXPECT_EQ(PreferenceStore::GetFloat("key"), 5.0f);
  // A conversion would give 5 here, since 5.0f is a whole number; the default shows that the
  // stored type decides.
  EXPECT_EQ(PreferenceStore::GetInt("key", -1), -1);
  EXPECT_EQ(PreferenceStore::GetString("key", "none"), "none");

  PreferenceStore::SetInt("key", 6);
  EXPECT_EQ(PreferenceStore::GetInt("key"), 6);
  EXPECT_EQ(PreferenceStore::GetFloat("key", -1.0f), -1.0f);
}

TEST_F(PreferenceStoreTest, DeleteKeyRemovesOneKeyAndDeleteAllRemovesEveryKey) {
  PreferenceStore::SetInt("a", 1);
  PreferenceStore::SetFloat("b", 2.0f);
  PreferenceStore::SetString("c", "3");

  PreferenceStore::DeleteKey("a");
  // Deleting a key that does not exist is no error and leaves the other keys alone.
  PreferenceStore::DeleteKey("never there");
  EXPECT_FALSE(PreferenceStore::HasKey("a"));
  EXPECT_EQ(PreferenceStore::GetInt("a", 9), 9);
  EXPECT_TRUE(PreferenceStore::HasKey("b"));

  PreferenceStore::DeleteAll();
  EXPECT_FALSE(PreferenceStore::HasKey("b"));
  EXPECT_FALSE(PreferenceStore::HasKey("c"));
  // A key that was deleted can be set again, and the store stays usable after DeleteAll without
  // being reopened.
  PreferenceStore::SetInt("a", 4);
  EXPECT_EQ(PreferenceStore::GetInt("a"), 4);
}

TEST_F(PreferenceStoreTest, ValuesPersistAcrossCloseAndOpen) {
  PreferenceStore::SetInt("int", 42);
  PreferenceStore::SetFloat("float", -3.25f);
  PreferenceStore::SetString("text", "kept");
  // A key set and deleted in the same session must not come back from the file on the next open.
  PreferenceStore::SetInt("deleted", 1);
  PreferenceStore::DeleteKey("deleted");
  PreferenceStore::Close();

  PreferenceStore::Open(file());
  EXPECT_EQ(PreferenceStore::GetInt("int"), 42);
  EXPECT_EQ(PreferenceStore::GetFloat("float"), -3.25f);
  EXPECT_EQ(PreferenceStore::GetString("text"), "kept");
  EXPECT_FALSE(PreferenceStore::HasKey("deleted"));

  // After Close the next call reopens the same file by itself.
  PreferenceStore::Close();
  EXPECT_EQ(PreferenceStore::GetInt("int"), 42);
}

TEST_F(PreferenceStoreTest, SavedValuesAreInTheDatabaseFileItself) {
  PreferenceStore::SetString("text", "checkpointed");
  PreferenceStore::Save();
  // A copy of the main file alone, without its write-ahead log, must hold the value.
  const auto copy = folder() / "copy.db";
  std::filesystem::copy_file(file(), copy);
  PreferenceStore::Open(copy);
  EXPECT_EQ(PreferenceStore::GetString("text"), "checkpointed");
}

TEST_F(PreferenceStoreTest, NoReturnedWriteIsLostWhenTheWriterIsKilled) {
  // The store is closed before the fork because an SQLite connection must not be carried into a
  // child process. The child opens its own.
  PreferenceStore::Close();
  constexpr int kKeys = 10000;
  int progress[2];
  ASSERT_EQ(::pipe(progress), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(progress[0]);
    PreferenceStore::Open(file());
    for (int i = 0; i < kKeys; ++i) {
      // The index goes into the pipe after SetInt has returned, so an index the parent reads
      // stands for a finished write. Sending it earlier would let the parent expect a value that
      // was still being written.
      PreferenceStore::SetInt("key" + std::to_string(i), i * 3);
      if (::write(progress[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
        ::_exit(2);
      }
    }
    ::_exit(0);
  }
  ::close(progress[1]);

  std::vector<int> reported;
  int index = 0;
  // The loop ends when read reports the end of the pipe, which happens once the child is dead and
  // no write end is left open. That is why the parent closes its own write end before reading.
  while (::read(progress[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
    reported.push_back(index);
    // The equality holds once, at the 3333rd report, so a single signal is sent. Reading then goes
    // on, to collect the indexes the child had put in the pipe before it died.
    if (reported.size() == kKeys / 3) {
      ::kill(child, SIGKILL);
    }
  }
  ::close(progress[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that wrote all 10000 keys leaves through _exit, which is no signal, and the test would
  // then have proved nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it could be killed";
  ASSERT_GE(reported.size(), static_cast<std::size_t>(kKeys / 3));

  PreferenceStore::Open(file());
  // The key being written at the moment of the kill may or may not be in the file, so the check
  // covers just the reported ones. Key 10, for example, must hold 30; -1 stands for a lost write,
  // as no stored value is negative.
  for (const int i : reported) {
    ASSERT_EQ(PreferenceStore::GetInt("key" + std::to_string(i), -1), i * 3) << "key" << i;
  }
}

TEST_F(PreferenceStoreTest, AFailedWriteThrowsWithTheKeyAndChangesNothing) {
  PreferenceStore::SetInt("kept", 1);
  PreferenceStore::SetString("text", "before");
  {
    // The disk counts as full until this object leaves the block, so the checks after the block
    // run with room again.
    const DiskFull full;
    // Runs one write that must throw, then checks that the error carries the expected key, gives a
    // reason and names the key in its text. The write is passed as a lambda so that the throw
    // happens inside the try.
    const auto failing = [](const char* what, auto write, std::string_view key) {
      try {
        write();
        ADD_FAILURE() << what << " did not throw";
      } catch (const PreferenceStoreError& error) {
        EXPECT_EQ(error.key(), key) << what;
        EXPECT_FALSE(error.reason().empty()) << what;
        EXPECT_NE(std::string(error.what()).find(key), std::string::npos) << what;
      }
    };
    failing(
        "SetInt", [] { PreferenceStore::SetInt("kept", 2); }, "kept");
    failing(
        "SetFloat", [] { PreferenceStore::SetFloat("new", 2.0f); }, "new");
    failing(
        "SetString", [] { PreferenceStore::SetString("text", "after"); }, "text");
    failing(
        "DeleteKey", [] { PreferenceStore::DeleteKey("kept"); }, "kept");
    // DeleteAll concerns no single key, so its error carries the words "all keys" in the place of
    // one.
    failing(
        "DeleteAll", [] { PreferenceStore::DeleteAll(); }, "all keys");
  }
  // Both deletes and both overwrites failed, so the old values must still be readable and the key
  // "new" must not exist.
  EXPECT_EQ(PreferenceStore::GetInt("kept"), 1);
  EXPECT_EQ(PreferenceStore::GetString("text"), "before");
  EXPECT_FALSE(PreferenceStore::HasKey("new"));

  // Once there is room again the same connection writes, and what was there before is kept.
  PreferenceStore::SetInt("later", 3);
  // Reopening makes the next checks read what reached the file, not what the connection had at
  // hand.
  PreferenceStore::Close();
  PreferenceStore::Open(file());
  EXPECT_EQ(PreferenceStore::GetInt("kept"), 1);
  EXPECT_EQ(PreferenceStore::GetInt("later"), 3);
}

TEST_F(PreferenceStoreTest, AGarbageDatabaseIsMovedAsideAndAFreshStoreIsUsed) {
  PreferenceStore::Close();
  // An SQLite database begins with a fixed header, which these repeated bytes do not have, so the
  // file cannot pass for one.
  const std::string garbage(8192, '\x5a');
  std::ofstream(file(), std::ios::binary) << garbage;

  PreferenceStore::Open(file());
  PreferenceStore::SetInt("after", 1);
  EXPECT_EQ(PreferenceStore::GetInt("after"), 1);

  // The name of the moved file has a changing part after "damaged-", so it is looked up by its
  // prefix.
  std::vector<std::filesystem::path> moved;
  for (const auto& entry : std::filesystem::directory_iterator(folder())) {
    if (entry.path().filename().string().starts_with("prefs.db.damaged-")) {
      moved.push_back(entry.path());
    }
  }
  ASSERT_EQ(moved.size(), 1u);
  std::ifstream in(moved[0], std::ios::binary);
  // The damaged file must be kept byte for byte, so that its contents can still be looked at
  // later.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
  EXPECT_TRUE(Logged(moved[0].filename().string()));

  // The fresh store is a real file, not a session-only fallback.
  PreferenceStore::Close();
  PreferenceStore::Open(file());
  EXPECT_EQ(PreferenceStore::GetInt("after"), 1);
}

// Only a file SQLite calls damaged is moved aside: a healthy store opened while the disk is full
// or something blocks its path is kept as it is, and its values are there on the next start.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeOpenedForAnotherReasonIsKeptWhereItIs) {
  // Looks for "damaged" anywhere in a file name, so it covers the stores under other names used
  // further down as well.
  const auto movedAside = [this] {
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
      if (entry.path().filename().string().find("damaged") != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  PreferenceStore::SetInt("saved", 5);
  PreferenceStore::Close();
  {
    const DiskFull full;
    PreferenceStore::Open(file());
    // The store could not be opened, yet setting and getting work for the session because the
    // values are held in memory.
    PreferenceStore::SetInt("session", 1);
    EXPECT_EQ(PreferenceStore::GetInt("session"), 1);
  }
  EXPECT_TRUE(Logged("left as it is"));
  EXPECT_TRUE(Logged("memory only"));
  EXPECT_FALSE(movedAside());
  PreferenceStore::Open(file());
  EXPECT_EQ(PreferenceStore::GetInt("saved"), 5);
  // The session value lived in memory, so opening the real file drops it while "saved" is still
  // there.
  EXPECT_FALSE(PreferenceStore::HasKey("session"));

  // A folder where the store should be is no damaged store either.
  const auto blocked = folder() / "blocked.db";
  // The inner folder shows whether the blocking folder was left whole; replacing or emptying it
  // would lose "inside".
  std::filesystem::create_directories(blocked / "inside");
  PreferenceStore::Open(blocked);
  PreferenceStore::SetInt("session", 2);
  EXPECT_TRUE(std::filesystem::exists(blocked / "inside"));
  EXPECT_FALSE(movedAside());

  // Nor is a pipe, which must not hold up the start either.
  const auto pipe = folder() / "pipe.db";
  // Opening a pipe for reading normally blocks until a writer appears, so a plain open here would
  // hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  PreferenceStore::Open(pipe);
  PreferenceStore::SetInt("session", 3);
  EXPECT_EQ(PreferenceStore::GetInt("session"), 3);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_FALSE(movedAside());
}

// SQLite would take the empty file as a new database and silently delete the log with every
// commit it holds; the pair must be kept together instead.
TEST_F(PreferenceStoreTest, AnEmptyDatabaseBesideAWriteAheadLogIsMovedAsideWithIt) {
  namespace fs = std::filesystem;
  fs::path wal = file();
  wal += "-wal";
  // The log is copied while the store is open and this value is still in it. Closing the last
  // connection writes the log into the database and deletes it, so a later copy would find
  // nothing.
  PreferenceStore::SetInt("uncheckpointed", 7);
  const auto kept = folder() / "kept-wal";
  fs::copy_file(wal, kept);
  PreferenceStore::Close();
  // Builds the state by hand: a database of zero bytes beside a log that still holds the commit.
  fs::resize_file(file(), 0);
  fs::copy_file(kept, wal, fs::copy_options::overwrite_existing);
  // The "-shm" file is SQLite's index of the log and must not describe an earlier state; remove
  // does nothing if it is already gone.
  fs::remove(fs::path(file()) += "-shm");

  const std::size_t before = lines().size();
  PreferenceStore::Open(file());
  // One line for the pair, not one for each file.
  EXPECT_EQ(lines().size(), before + 1);
  PreferenceStore::SetInt("fresh", 1);

  std::vector<fs::path> moved;
  for (const auto& entry : fs::directory_iterator(folder())) {
    if (entry.path().filename().string().starts_with("prefs.db.damaged-")) {
      moved.push_back(entry.path());
    }
  }
  // A name sorts before the same name with a suffix, so the database comes first and its log
  // second.
  std::sort(moved.begin(), moved.end());
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(fs::file_size(moved[0]), 0u);
  EXPECT_EQ(moved[1].filename().string(), moved[0].filename().string() + "-wal");
  EXPECT_EQ(fs::file_size(moved[1]), fs::file_size(kept));
  EXPECT_TRUE(Logged(moved[0].filename().string()));
}

TEST_F(PreferenceStoreTest, AnUnopenableLocationFallsBackToMemoryAndLogs) {
  // SQLite creates a missing file but not a missing folder, so this open must fail.
  PreferenceStore::Open(folder() / "no such folder" / "prefs.db");
  PreferenceStore::SetInt("session", 3);
  EXPECT_EQ(PreferenceStore::GetInt("session"), 3);
  EXPECT_TRUE(Logged("memory only"));
}

}  // namespace
}  // namespace engine
