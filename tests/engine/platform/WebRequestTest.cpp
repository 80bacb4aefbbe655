/*
 * Loads pictures through WebRequest from files on disk, so no network is needed. A request is
 * started with GetTexture and its result is handed over inside Poll, on the thread that calls it;
 * FetchTexture does both and waits. The tests cover the decoded pixels, the error texts, the
 * moment of delivery and what Shutdown does to a request under way.
 */
#include "engine/platform/WebRequest.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "PlatformFixture.h"

namespace engine {
namespace {

using WebRequestTest = test::PlatformFixture;

std::string FileUrl(const std::filesystem::path& path) {
  return "file://" + path.string();
}

TEST_F(WebRequestTest, APngFileDecodesToRgbaTopRowFirst) {
  // 2×2: red, green on the top row; blue, half-transparent white below.
  const unsigned char pixels[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                  0,   0, 255, 255, 255, 255, 255, 128};
  const auto path = folder() / "picture.png";
  // The last argument is the length of a row in bytes: 2 pixels of 4 bytes make 8.
  ASSERT_NE(stbi_write_png(path.c_str(), 2, 2, 4, pixels, 8), 0);

  const auto result = FetchTexture(FileUrl(path));
  ASSERT_TRUE(result.has_value());
  ASSERT_TRUE(result->ok()) << result->error;
  EXPECT_EQ(result->image.width, 2);
  EXPECT_EQ(result->image.height, 2);
  // The exact comparison also shows that colour is not multiplied by alpha: the last pixel stays
  // 255, 255, 255, 128.
  EXPECT_EQ(result->image.rgba, std::vector<std::uint8_t>(std::begin(pixels), std::end(pixels)));
  EXPECT_EQ(WebRequest::pending(), 0u);
}

TEST_F(WebRequestTest, FailuresComeBackAsErrorTextNamingTheAddress) {
  const auto notAPicture = folder() / "notes.txt";
  std::ofstream(notAPicture) << "not a picture";
  // Three kinds of failure: a file that does not exist, one that is no picture, and an unsupported
  // scheme.
  for (const std::string& url : {FileUrl(folder() / "missing.png"), FileUrl(notAPicture),
                                 std::string("ftp://example.org/a.png")}) {
    SCOPED_TRACE(url);
    const auto result = FetchTexture(url);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->ok());
    EXPECT_TRUE(result->image.rgba.empty());
    EXPECT_NE(result->error.find(url), std::string::npos) << result->error;
  }
}

TEST_F(WebRequestTest, NothingIsDeliveredOutsidePoll) {
  const auto path = folder() / "dot.png";
  const unsigned char dot[] = {1, 2, 3, 4};
  ASSERT_NE(stbi_write_png(path.c_str(), 1, 1, 4, dot, 4), 0);
  const auto caller = std::this_thread::get_id();
  bool delivered = false;
  WebRequest::GetTexture(FileUrl(path), [&](WebRequest::Result) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    delivered = true;
  });
  // Gives the load time to finish in the background; even then the result must wait for Poll and
  // count as pending.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(delivered);
  EXPECT_EQ(WebRequest::pending(), 1u);
  while (!delivered) {
    WebRequest::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST_F(WebRequestTest, ShutdownDropsUndeliveredResultsAndLaterRequestsStillWork) {
  const auto path = folder() / "dot.png";
  const unsigned char dot[] = {1, 2, 3, 4};
  ASSERT_NE(stbi_write_png(path.c_str(), 1, 1, 4, dot, 4), 0);
  bool dropped = false;
  WebRequest::GetTexture(FileUrl(path), [&](WebRequest::Result) { dropped = true; });
  // Shutdown comes before any Poll, so the result has had no chance to be delivered, whether or
  // not it was loaded.
  WebRequest::Shutdown();
  WebRequest::Poll();
  EXPECT_FALSE(dropped);
  EXPECT_EQ(WebRequest::pending(), 0u);

  const auto result = FetchTexture(FileUrl(path));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->ok()) << result->error;
}

}  // namespace
}  // namespace engine
