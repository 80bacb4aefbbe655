/*
 * Checks how three purchase records are read from comma-separated text: a product, a product
 * followed by a failure reason, and the outcome of a redemption. Each test walks a table of
 * inputs, reads every input under its own LogCapture and compares the optional result with the
 * expected one. The rule checked throughout is that a readable record logs nothing, while an
 * unreadable one yields nullopt and exactly one log line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/purchaser/FailedProduct.h"
#include "services/purchaser/Product.h"
#include "services/purchaser/ReddemProduct.h"
#include "support/LogCapture.h"

namespace {

// Long enough to show that a text field has no small length limit, and that a rejected value is
// reported by its byte count.
const std::string kLong(100000, 'd');

// The defaults match the text "USD,Gems,A bag of gems,$0.99,0.99,Consumable", so a case names only
// the price or type that differs. The price string stays "$0.99" for any price, because the two
// come from separate fields.
Product Gems(double price = 0.99, ProductType type = ProductType::Consumable) {
  Product product;
  product.currencyCode = "USD";
  product.localizedTitle = "Gems";
  product.localizedDescription = "A bag of gems";
  product.localizedPriceString = "$0.99";
  product.localizedPrice = price;
  product.type = type;
  return product;
}

TEST(ProductRecord, ReadsItsSixFieldsInWireOrder) {
  using enum ProductType;
  // A bare number in the type field is kept as the enum's value, so the text "9" must compare
  // equal to this cast.
  Product odd = Gems(-3.5, static_cast<ProductType>(9));
  // These two bytes are not valid UTF-8; expecting them unchanged shows that text fields are not
  // validated or repaired.
  odd.localizedTitle = "\xFF\xFE";
  odd.localizedDescription = kLong;
  const struct {
    std::string text;
    Product product;
  } cases[] = {
      {"USD,Gems,A bag of gems,$0.99,0.99,Consumable", Gems()},
      {"USD,Gems,A bag of gems,$0.99, 0.99 ,NonConsumable", Gems(0.99, NonConsumable)},
      {"USD,Gems,A bag of gems,$0.99,+12,2", Gems(12, Subscription)},
      {"USD,Gems,A bag of gems,$0.99,0.99,Subscription,extra,,", Gems(0.99, Subscription)},
      {"USD,\xFF\xFE," + kLong + ",$0.99,-3.5,9", odd},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // Read also accepts a span of ready-split fields, so the view picks the form that splits the
    // text itself.
    EXPECT_EQ(Product::Read(std::string_view(c.text)), c.product) << c.text.substr(0, 80);
    EXPECT_TRUE(log.lines().empty());
  }
}

// Fields are numbered from 1 in the reports, so the price is field 5 and the type field 6. Empty
// text still counts as one empty field, hence "1 field where 6 are needed". A currency sign, an
// exponent such as 1e2 and a type name in the wrong case are all refused.
TEST(ProductRecord, AMissingOrUnreadableFieldReadsNothingAndIsReported) {
  const struct {
    std::string text;
    const char* reported;
  } cases[] = {
      {"", "product record: 1 field where 6 are needed"},
      {"USD,Gems,A bag of gems,$0.99,0.99", "5 fields where 6"},
      {"USD,Gems,A bag of gems,$0.99,,Consumable", "localizedPrice (field 5) \"\""},
      {"USD,Gems,A bag of gems,$0.99,$0.99,Consumable", "localizedPrice (field 5)"},
      {"USD,Gems,A bag of gems,$0.99,1e2,Consumable", "localizedPrice (field 5)"},
      {"USD,Gems,A bag of gems,$0.99,0.99,consumable", "type (field 6)"},
      {"USD,Gems,A bag of gems,$0.99,0.99,", "type (field 6)"},
      {"USD,Gems,A bag of gems,$0.99,0.99," + kLong, "(100000 bytes) is not one of Consumable"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(Product::Read(std::string_view(c.text)), std::nullopt) << c.text.substr(0, 80);
    // Fatal on a mismatch, since the next check's message reads the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Logged(c.reported)) << log.lines()[0];
  }
}

// Here the fields arrive already split, so a comma inside one is data: the description keeps its
// comma and "0,99" reads as 0.99. Spaces around a price are ignored, making " 1299,50 " 1299.5,
// but "1,299.50" with both marks is refused. A seventh field is ignored.
TEST(ProductRecord, PriceStringsTakeADecimalPointOrComma) {
  const struct {
    std::vector<std::string> priceData;
    std::optional<double> price;
    ProductType type = ProductType::Consumable;
  } cases[] = {
      {{"USD", "Gems", "A bag of gems", "$0.99", "0.99", "Consumable"}, 0.99},
      {{"EUR", "Gems", "A bag of gems", "0,99 \xE2\x82\xAC", "0,99", "Consumable"}, 0.99},
      {{"RUB", "Gems", "A bag, with a comma", "1 299,50", " 1299,50 ", "2"},
       1299.5,
       ProductType::Subscription},
      {{"USD", "Gems", "", "", "4", "Subscription", "ignored"}, 4.0, ProductType::Subscription},
      {{"USD", "Gems", "A bag of gems", "$1,299.50", "1,299.50", "Consumable"}, std::nullopt},
      {{"USD", "Gems", "A bag of gems", "$0.99", "0.99"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const std::optional<Product> product = Product::Read(std::span(c.priceData));
    // Fatal on a mismatch, so the expected price is known to exist when it is dereferenced below.
    ASSERT_EQ(product.has_value(), c.price.has_value()) << c.priceData.size();
    EXPECT_EQ(log.lines().size(), c.price ? 0u : 1u);
    if (product) {
      EXPECT_DOUBLE_EQ(product->localizedPrice, *c.price);
      EXPECT_EQ(product->type, c.type);
      EXPECT_EQ(product->currencyCode, c.priceData[0]);
      EXPECT_EQ(product->localizedTitle, c.priceData[1]);
      EXPECT_EQ(product->localizedDescription, c.priceData[2]);
      EXPECT_EQ(product->localizedPriceString, c.priceData[3]);
    }
  }
}

// The seventh field, which a plain product would ignore, is the reason here and must be present.
// Names match by exact case, while a number is taken even without a name, as 12 is. A bad price
// inside the product part is still reported once, not once per record.
TEST(FailedProductRecord, ReadsAProductThenTheReasonByNameOrNumber) {
  using enum PurchaseFailureReason;
  const struct {
    std::string text;
    std::optional<FailedProduct> failed;
  } cases[] = {
      {"USD,Gems,A bag of gems,$0.99,0.99,Consumable,UserCancelled",
       FailedProduct{Gems(), UserCancelled}},
      {"USD,Gems,A bag of gems,$0.99,0.99,0, 5 ,extra", FailedProduct{Gems(), PaymentDeclined}},
      {"USD,Gems,A bag of gems,$0.99,0.99,Consumable,Unknown", FailedProduct{Gems(), Unknown}},
      {"USD,Gems,A bag of gems,$0.99,0.99,Consumable,12",
       FailedProduct{Gems(), static_cast<PurchaseFailureReason>(12)}},
      {"USD,Gems,A bag of gems,$0.99,0.99,Consumable", std::nullopt},
      {"USD,Gems,A bag of gems,$0.99,0.99,Consumable,", std::nullopt},
      {"USD,Gems,A bag of gems,$0.99,0.99,Consumable,usercancelled", std::nullopt},
      {"USD,Gems,A bag of gems,$0.99,x,Consumable,UserCancelled", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(FailedProduct::Read(c.text), c.failed) << c.text;
    EXPECT_EQ(log.lines().size(), c.failed ? 0u : 1u) << c.text;
  }
}

// The outcome ignores case and outer spaces, so " FALSE " is false, but "1" and "yes" are refused.
// The count must be a whole 32-bit number: +2147483647 reads as INT32_MAX, and 2147483648, one
// more, fails.
TEST(RedeemRecord, ReadsTheOutcomeIdCountAndHero) {
  const struct {
    std::string text;
    std::optional<ReddemProduct> redeemed;
  } cases[] = {
      {"true,CODE-1,3,Hero", ReddemProduct{true, "CODE-1", 3, "Hero"}},
      {" FALSE ,,-0,", ReddemProduct{false, "", 0, ""}},
      {"True,\xFF,+2147483647,\xE4\xBD\xA0,extra",
       ReddemProduct{true, "\xFF", INT32_MAX, "\xE4\xBD\xA0"}},
      {"true," + kLong + ",1,h", ReddemProduct{true, kLong, 1, "h"}},
      {"", std::nullopt},
      {"true,CODE-1,3", std::nullopt},
      {"yes,CODE-1,3,Hero", std::nullopt},
      {"1,CODE-1,3,Hero", std::nullopt},
      {"true,CODE-1,three,Hero", std::nullopt},
      {"true,CODE-1,3.0,Hero", std::nullopt},
      {"true,CODE-1,2147483648,Hero", std::nullopt},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(ReddemProduct::Read(c.text), c.redeemed) << c.text.substr(0, 80);
    EXPECT_EQ(log.lines().size(), c.redeemed ? 0u : 1u) << c.text.substr(0, 80);
    if (!c.redeemed && !log.lines().empty()) {
      EXPECT_TRUE(log.Logged("redeem record: ")) << log.lines()[0];
    }
  }
}

}  // namespace
