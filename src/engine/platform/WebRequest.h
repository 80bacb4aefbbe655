#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/PixelBuffer.h"

namespace engine {

// Downloads pictures (file://, http://, https://) and decodes them into RGBA pixels, top row
// first, for the renderer to turn into a texture. Transfers and decoding run on one worker
// thread; callbacks run on the thread that calls Poll(), once per frame from the main loop,
// so game code never sees another thread.
class WebRequest {
 public:
  struct Result {
    PixelBuffer image;  // empty when the request failed
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
  };
  using Callback = std::function<void(Result result)>;

  // Pictures larger than this many bytes, compressed, are refused rather than held in memory.
  static constexpr std::size_t kMaxDownloadBytes = 32u << 20;

  static void GetTexture(std::string_view url, Callback done);
  // Runs the callbacks of the requests that have finished since the last call.
  static void Poll();
  // Requests started and not yet delivered by Poll.
  static std::size_t pending();
  // Abandons transfers in flight and drops undelivered results; the next request starts over.
  static void Shutdown();
};

}  // namespace engine
