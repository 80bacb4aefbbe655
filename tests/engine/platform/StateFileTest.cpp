/*
 * Puts different things at a state file's path and expects Read to give nothing and log exactly
 * one line, without hanging or failing. A last case writes a regular file and reads it back, so
 * that a Read which refuses everything would not pass.
 */
#include "engine/platform/StateFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PlatformFixture.h"

namespace engine {
namespace {

class StateFileTest : public test::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    Files::SetDataFolder(folder());
  }
  void TearDown() override {
    Files::SetDataFolder({});
    PlatformFixture::TearDown();
  }
};

// The clock and permission states are read at start-up: nothing at their path may stop it.
TEST_F(StateFileTest, AnythingButARegularFileReadsAsMissingWithOneLine) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    void (*make)(const fs::path&);
  } cases[] = {
      {"absent", [](const fs::path&) {}},
      {"folder", [](const fs::path& p) { fs::create_directories(p); }},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"too large",
       [](const fs::path& p) {
         ASSERT_TRUE(Files::WriteAllBytes(p, {}));
         // Grows the empty file to 64 MiB (67,108,864 bytes) without writing the data.
         fs::resize_file(p, std::uintmax_t{64} << 20);
       }},
  };
  for (const auto& c : cases) {
    const StateFile file(c.what);
    c.make(file.path());
    const std::size_t before = lines().size();
    EXPECT_FALSE(file.Read().has_value()) << c.what;
    EXPECT_EQ(lines().size(), before + 1) << c.what;
  }
  const StateFile written("written");
  ASSERT_TRUE(written.Write("state"));
  EXPECT_EQ(written.Read(), "state");
}

}  // namespace
}  // namespace engine
