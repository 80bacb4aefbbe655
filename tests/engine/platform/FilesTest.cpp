/*
 * Runs Files against a real temporary folder: whole-file writes and reads, deletion, clean-up of
 * leftover temporary files and the choice of data folder. Writes go through a temporary file that
 * is renamed into place, and the first write into a folder also sweeps out stale ones, so the
 * order of writes matters in the clean-up test. Refusals are checked twice, by the returned value
 * and by the number of log lines. The data folder test changes environment variables and restores
 * them at its end.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "PlatformFixture.h"

namespace engine {
namespace {

using FilesTest = test::PlatformFixture;

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// The second content is shorter on purpose: bytes of the first would remain if the file were
// overwritten in place without being cut.
TEST_F(FilesTest, AtomicWriteReplacesTheContentAndLeavesNoTemporaryFile) {
  const auto path = folder() / "pencil";
  ASSERT_TRUE(Files::WriteAllBytes(path, Bytes("a longer first content")));
  ASSERT_TRUE(Files::WriteAllBytes(path, Bytes("short")));

  EXPECT_EQ(Files::ReadAllBytes(path), Bytes("short"));
  int entries = 0;
  // The iterator also lists names that start with a dot, so a leftover temporary file would raise
  // the count to 2.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, EmptyContentIsAFileNotAFailure) {
  const auto path = folder() / "empty";
  ASSERT_TRUE(Files::WriteAllBytes(path, {}));
  const auto read = Files::ReadAllBytes(path);
  // An empty file yields an empty vector, while nullopt is kept for a file that could not be read.
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->empty());
}

TEST_F(FilesTest, MissingFilesReadAsNothingAndDeleteQuietly) {
  const auto path = folder() / "missing";
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_FALSE(Files::ReadAllBytes(path).has_value());
  // Success means the file is gone afterwards, so deleting one that never existed counts as
  // success.
  EXPECT_TRUE(Files::Delete(path));

  ASSERT_TRUE(Files::WriteAllBytes(path, Bytes("x")));
  EXPECT_TRUE(Files::Exists(path));
  EXPECT_TRUE(Files::Delete(path));
  EXPECT_FALSE(Files::Exists(path));
}

// A folder, a FIFO or a device where a file is expected must neither abort, hang nor allocate
// without bound: each reads as missing, with one line saying what is in the way.
TEST_F(FilesTest, OnlyRegularFilesWithinTheLimitAreRead) {
  namespace fs = std::filesystem;
  // Each entry puts one obstacle at the path it is given. The lambdas capture nothing, which lets
  // them convert to plain function pointers.
  const struct {
    const char* what;
    void (*make)(const fs::path&);
  } cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"too large",
       [](const fs::path& p) {
         ASSERT_TRUE(Files::WriteAllBytes(p, {}));
         // Extends the empty file to one byte past the limit without writing the content out.
         fs::resize_file(p, Files::kReadLimit + 1);
       }},
  };
  for (const auto& c : cases) {
    const auto path = folder() / c.what;
    c.make(path);
    const std::size_t before = lines().size();
    EXPECT_FALSE(Files::ReadAllBytes(path).has_value()) << c.what;
    // Exactly one more line: silence and repeated reports both fail.
    EXPECT_EQ(lines().size(), before + 1) << c.what;
  }
  const auto small = folder() / "small";
  ASSERT_TRUE(Files::WriteAllBytes(small, Bytes("12345")));
  // The limit is inclusive: five bytes are refused at 4 and read at 5.
  EXPECT_FALSE(Files::ReadAllBytes(small, 4).has_value());
  EXPECT_EQ(Files::ReadAllBytes(small, 5), Bytes("12345"));
  // A missing file and one below a file are simply absent.
  const std::size_t before = lines().size();
  EXPECT_FALSE(Files::ReadAllBytes(folder() / "absent").has_value());
  EXPECT_FALSE(Files::ReadAllBytes(small / "below").has_value());
  EXPECT_EQ(lines().size(), before);
}

// Left by writes killed before their rename. Only those of earlier runs go: a newer one may be
// another process's write in progress.
TEST_F(FilesTest, TheFirstWriteIntoAFolderRemovesStaleTemporaryFiles) {
  namespace fs = std::filesystem;
  // An hour back is meant to lie before this process started, which is what marks a file as left
  // by an earlier run.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Files are written in "made" and then moved, because a direct write into folder() would trigger
  // the clean-up under test too early. The age is set last, on the final path.
  const auto make = [&](const char* name, bool stale) {
    ASSERT_TRUE(Files::WriteAllBytes(folder() / "made" / name, Bytes("x")));
    fs::rename(folder() / "made" / name, folder() / name);
    if (stale) {
      fs::last_write_time(folder() / name, old);
    }
  };
  ASSERT_TRUE(Files::CreateFolder(folder() / "made"));
  // A file goes only if it is old and its name is a dot, a base name, another dot and six letters
  // or digits. The kept names each break one part: "tmp" is too short, "pencil.Ab3xZ9" has no
  // leading dot, "Ab3x-9" contains a dash and ".Ab3xZ9" has no base name.
  const struct {
    const char* name;
    bool stale;
    bool removed;
  } cases[] = {
      {".pencil.Ab3xZ9", true, true},   {".Other pencil.000000", true, true},
      {".pencil.Qw7eR2", false, false},  // newer than this process
      {".pencil.tmp", true, false},     {"pencil.Ab3xZ9", true, false},
      {".pencil.Ab3x-9", true, false},  {".Ab3xZ9", true, false},
  };
  for (const auto& c : cases) {
    make(c.name, c.stale);
  }
  // Matches in name and age but is a folder, so it must stay.
  fs::create_directories(folder() / ".folder.Ab3xZ9");
  fs::last_write_time(folder() / ".folder.Ab3xZ9", old);

  // The first write made directly into folder(), and so the one that runs the clean-up.
  ASSERT_TRUE(Files::WriteAllBytes(folder() / "pencil", Bytes("new")));
  for (const auto& c : cases) {
    EXPECT_EQ(fs::exists(folder() / c.name), !c.removed) << c.name;
  }
  EXPECT_TRUE(fs::exists(folder() / ".folder.Ab3xZ9"));
  EXPECT_EQ(Files::ReadAllBytes(folder() / "pencil"), Bytes("new"));
}

TEST_F(FilesTest, AWriteIntoAMissingFolderFailsWithALogLine) {
  EXPECT_FALSE(Files::WriteAllBytes(folder() / "absent" / "file", Bytes("x")));
  EXPECT_FALSE(lines().empty());
  // Creates the missing parent "absent" along with "nested", after which the write that failed
  // above succeeds.
  ASSERT_TRUE(Files::CreateFolder(folder() / "absent" / "nested"));
  EXPECT_TRUE(Files::WriteAllBytes(folder() / "absent" / "file", Bytes("x")));
}

TEST_F(FilesTest, TheDataFolderFollowsTheEnvironmentUnlessSetExplicitly) {
  const std::string saved = ::getenv("PENCILS_DATA_DIR");
  const auto fromEnvironment = folder() / "env";
  ::setenv("PENCILS_DATA_DIR", fromEnvironment.c_str(), 1);
  EXPECT_EQ(Files::DataFolder(), fromEnvironment);
  // Asking for the data folder also creates it.
  EXPECT_TRUE(std::filesystem::is_directory(fromEnvironment));

  const auto chosen = folder() / "chosen";
  Files::SetDataFolder(chosen);
  EXPECT_EQ(Files::DataFolder(), chosen);
  // An empty path withdraws the explicit choice, and the environment decides again.
  Files::SetDataFolder({});
  EXPECT_EQ(Files::DataFolder(), fromEnvironment);

  // Without the override the XDG location is used, with the app id as the folder name.
  ::unsetenv("PENCILS_DATA_DIR");
  const auto xdg = folder() / "xdg";
  const char* oldXdg = ::getenv("XDG_DATA_HOME");
  // Whether the variable was set is remembered through oldXdg, since an empty string alone could
  // not tell unset from set but empty.
  const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  EXPECT_EQ(Files::DataFolder(), xdg / PENCILS_APP_ID);
  if (oldXdg != nullptr) {
    ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  ::setenv("PENCILS_DATA_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine
