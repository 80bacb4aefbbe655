// Reads and checks the content with one definition file replaced by arbitrary text and the others
// as shipped; content that passes the check may be built, and only then. Input: one byte whose
// low bits choose the file and whose high bit asks for the templates to be built, then the file.
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "content/ContentBuilder.h"
#include "content/ContentChecker.h"
#include "content/ContentProblem.h"
#include "content/ContentReader.h"
#include "engine/core/Loop.h"

namespace {

constexpr std::size_t kFileCount = std::size(ContentReader::kFiles);

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped content read once for each file the input may replace, without that file.
struct Shipped {
  std::array<Content, kFileCount> without;
  std::string translations;
};

const Shipped& ShippedContent() {
  static const Shipped shipped = [] {
    Shipped loaded;
    for (std::size_t i = 0; i < kFileCount; ++i) {
      const std::string_view name = ContentReader::kFiles[i];
      const std::string text =
          ReadAll(std::string(PENCILS_ASSETS) + "/content/" + std::string(name));
      for (std::size_t other = 0; other < kFileCount; ++other) {
        if (other != i) {
          ContentReader::ReadText(name, text, loaded.without[other]);
        }
      }
    }
    loaded.translations = ReadAll(std::string(PENCILS_ASSETS) + "/translations.csv");
    return loaded;
  }();
  return shipped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::size_t replaced = (data[0] & 0x7f) % kFileCount;
  const bool build = (data[0] & 0x80) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Shipped& shipped = ShippedContent();
  Content content = shipped.without[replaced];
  try {
    ContentReader::ReadText(ContentReader::kFiles[replaced], text, content);
  } catch (const ContentError&) {
    return 0;
  }
  if (!ContentChecker::Check(content, shipped.translations).empty() || !build) {
    return 0;
  }
  engine::Loop::Reset();
  ContentBuilder::Build(content);
  engine::Loop::Reset();
  return 0;
}
