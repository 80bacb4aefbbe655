// Reads an arbitrary text as the plugin's product record, and the same bytes cut at each line
// feed as the six strings of a price query. Input: the record's text.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "services/purchaser/Product.h"

namespace {

std::string Written(const Product& product) {
  char price[400];
  const auto written =
      std::to_chars(price, price + sizeof price, product.localizedPrice, std::chars_format::fixed);
  if (written.ec != std::errc{}) {
    std::abort();
  }
  return product.currencyCode + "," + product.localizedTitle + "," + product.localizedDescription +
         "," + product.localizedPriceString + "," + std::string(price, written.ptr) + "," +
         std::to_string(static_cast<std::int32_t>(product.type));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // A product read from a record holds no comma in its texts, and written back in its plainest
  // form it reads as the same product.
  if (const auto product = Product::Read(text)) {
    if (Product::Read(std::string_view(Written(*product))) != product) {
      std::abort();
    }
  }

  std::vector<std::string> priceData;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    priceData.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  if (const auto product = Product::Read(std::span<const std::string>(priceData))) {
    if (priceData.size() < Product::kFieldCount || product->currencyCode != priceData[0] ||
        product->localizedPriceString != priceData[3]) {
      std::abort();
    }
  }
  return 0;
}
