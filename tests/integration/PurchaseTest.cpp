#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "desktop/DesktopPlugin.h"
#include "desktop/PluginSettings.h"
#include "services/purchaser/PinegrovePurchaserManager.h"
#include "support/LogCapture.h"

namespace integration::testing {
namespace {

using Strings = std::vector<std::string>;
using Outcome = plugin::PluginSettings::Outcome;

// A product as the kit read it, every field in wire order: currency, title, description, price as
// shown, price, type number.
std::string Describe(const Product& product) {
  std::ostringstream text;
  // The price goes through default stream formatting, six significant digits without trailing
  // zeros, so 18.0 becomes 18 and 6.5 stays 6.5.
  text << product.currencyCode << "|" << product.localizedTitle << "|"
       << product.localizedDescription << "|" << product.localizedPriceString << "|"
       << product.localizedPrice << "|" << static_cast<int>(product.type);
  return text.str();
}

// Formats a number exactly as the product overload does, so an expected line can be built from a
// double: 1000.0 gives 1000.
std::string Describe(double price) {
  std::ostringstream text;
  text << price;
  return text.str();
}

class PurchaseTest : public KitTest {
 protected:
  // Installs the stand-in, wakes the purchase manager and lets the store's answer arrive. Every
  // event of the manager is noted, in the order raised.
  PinegrovePurchaserManager& Start(plugin::PluginSettings settings) {
    // The plugin goes in before Instance() wakes the manager, and the handlers before the frame
    // that delivers the store's answer; added later, they would miss the initialized event.
    Install(std::move(settings));
    PinegrovePurchaserManager::TavroInitialized.Add([this](bool ready) {
      events.push_back(std::string("initialized(") + (ready ? "true" : "false") + ")");
    });
    PinegrovePurchaserManager::TavroPurchaseSucceeded.Add(
        [this](const Product& product, const std::string& source) {
          events.push_back("succeeded(" + Describe(product) + " from " + source + ")");
        });
    PinegrovePurchaserManager::TavroPurchaseFailed.Add(
        [this](const Product& product, PurchaseFailureReason reason) {
          events.push_back("failed(" + Describe(product) + " for " +
                           std::to_string(static_cast<int>(reason)) + ")");
        });
    PinegrovePurchaserManager::TavroPurchaseConvertCodeFinished.Add(
        [this](const ReddemProduct& redeemed) {
          events.push_back(std::string("redeemed(") +
                           (redeemed.reddemSuccessful ? "true" : "false") + "|" +
                           redeemed.reddemId + "|" + std::to_string(redeemed.reddemCount) + "|" +
                           redeemed.reddemHeroName + ")");
        });
    PinegrovePurchaserManager::TavroPurchasePayDtailSucceded.Add(
        [this](const Product& product) { events.push_back("paid(" + Describe(product) + ")"); });
    PinegrovePurchaserManager& store = PinegrovePurchaserManager::Instance();
    driver.Step();
    return store;
  }

  PinegrovePurchaserManager::StartedCallback Started() {
    return [this](bool started) { events.push_back(started ? "started" : "not started"); };
  }

  // Begins with the initialized line from Start; tests that are not about it clear the list first.
  Strings events;
};

constexpr int kUnavailable = static_cast<int>(PurchaseFailureReason::ProductUnavailable);
constexpr int kCancelled = static_cast<int>(PurchaseFailureReason::UserCancelled);
constexpr int kDeclined = static_cast<int>(PurchaseFailureReason::PaymentDeclined);

struct BuyCase {
  std::string name;
  Outcome outcome;
  std::string productId;
  std::string report;

  friend void PrintTo(const BuyCase& tested, std::ostream* out) { *out << tested.name; }
};

class BuyTest : public PurchaseTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, ABuyEndsInOneReportTheKitReads) {
  const BuyCase& param = GetParam();
  plugin::PluginSettings settings;
  settings.store.outcome = param.outcome;
  PinegrovePurchaserManager& store = Start(settings);
  ASSERT_TRUE(store.IsInitialized());

  store.BuyProductId(param.productId, Started(), "shop");
  // Started has already run when BuyProductId returns, while the outcome waits for the next frame.
  // Comparing the whole list twice also catches an early or a doubled report.
  EXPECT_EQ(events, (Strings{"initialized(true)", "started"}));
  driver.Step();
  EXPECT_EQ(events, (Strings{"initialized(true)", "started", param.report}));
}

// An id the store does not list still produces a failed report: the id stands in the title's
// place, the other texts are empty, and price and type are 0. The other rows use products from the
// default settings.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, BuyTest,
    ::testing::Values(
        BuyCase{"Succeeds", Outcome::Succeed, "pencils.coins.small",
                "succeeded(CNY|Bag of coins|200 coins|¥6.00|6|0 from shop)"},
        BuyCase{"Fails", Outcome::Fail, "pencils.noads",
                "failed(CNY|No more ads|Removes banners and interstitials|¥18.00|18|1 for " +
                    std::to_string(kDeclined) + ")"},
        BuyCase{"IsCancelled", Outcome::Cancel, "pencils.coins.large",
                "failed(CNY|Chest of coins|1200 coins|¥30.00|30|0 for " +
                    std::to_string(kCancelled) + ")"},
        BuyCase{"UnknownProduct", Outcome::Succeed, "pencils.gold",
                "failed(|pencils.gold|||0|0 for " + std::to_string(kUnavailable) + ")"}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(PurchaseTest, APriceQueryReadsTheSameProductABuyReports) {
  plugin::PluginSettings settings;
  // A store that spells its prices with a decimal comma.
  settings.store.products.push_back(
      {"pencils.coins.euro", "Purse of coins", "100 coins", "EUR", "0.99 €", "0,99", "Consumable"});
  PinegrovePurchaserManager& store = Start(settings);

  for (const plugin::PluginSettings::Product& listed : settings.store.products) {
    const std::optional<Product> priced = store.OnProductPrice(listed.id);
    ASSERT_TRUE(priced.has_value()) << listed.id;
    events.clear();
    store.BuyProductId(listed.id, nullptr, "shop");
    driver.Step();
    EXPECT_EQ(events, Strings{"succeeded(" + Describe(*priced) + " from shop)"}) << listed.id;
  }
  // The comma price 0,99 must arrive as 0.99; reading that stopped at the comma would give 0.
  EXPECT_DOUBLE_EQ(store.OnProductPrice("pencils.coins.euro")->localizedPrice, 0.99);
  EXPECT_EQ(store.OnProductPrice("pencils.gold"), std::nullopt);
}

struct PriceCase {
  std::string name;
  std::string price;
  // What the kit reads, for prices the settings take.
  double read;

  friend void PrintTo(const PriceCase& tested, std::ostream* out) { *out << tested.name; }
};

class PriceTest : public PurchaseTest, public ::testing::WithParamInterface<PriceCase> {};

// A price is either refused by the settings with a log line, or read by the kit as the number in
// the row. The test accepts both ways out but nothing between them.
TEST_P(PriceTest, APriceTheStandInTakesIsAPriceTheKitReads) {
  const PriceCase& param = GetParam();
  LogCapture log;
  // The price is spliced into the JSON as a quoted string, so the settings see the row's text
  // unchanged, separators and blanks included.
  const plugin::PluginSettings settings = plugin::PluginSettings::Parse(
      R"({"store": {"products": [{"id": "p", "price": ")" + param.price + R"("}]}})",
      "prices.json");
  // Without the lone product p the price was refused, and the row's read value is not consulted.
  if (settings.store.products.size() != 1 || settings.store.products[0].id != "p") {
    EXPECT_TRUE(log.Logged("store.products[0].price is not a decimal number"));
    return;
  }
  PinegrovePurchaserManager& store = Start(settings);
  events.clear();
  store.BuyProductId("p", nullptr, "shop");
  driver.Step();
  // The product has only an id and a price, so the four texts before the price are empty: 6,50
  // gives succeeded(||||6.5|0 from shop).
  EXPECT_EQ(events, Strings{"succeeded(||||" + Describe(param.read) + "|0 from shop)"});
  EXPECT_EQ(store.OnProductPrice("p").value_or(Product{}).localizedPrice, param.read);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, PriceTest,
    ::testing::Values(PriceCase{"Whole", "6", 6.0}, PriceCase{"Point", "6.50", 6.5},
                      PriceCase{"Comma", "6,50", 6.5}, PriceCase{"NoWholePart", ".5", 0.5},
                      PriceCase{"NoFraction", "5.", 5.0}, PriceCase{"Signed", "+6", 6.0},
                      PriceCase{"Exponent", "1e3", 1000.0}, PriceCase{"Infinite", "inf", 0.0},
                      PriceCase{"NotANumber", "nan", 0.0}, PriceCase{"Hexadecimal", "0x10", 16.0},
                      PriceCase{"LeadingBlank", " 7", 7.0},
                      PriceCase{"TwoSeparators", "1.2,3", 0.0}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(PurchaseTest, ARestoreReportsWhatThePlayerOwnsUnderTheRestoreLabel) {
  plugin::PluginSettings settings;
  settings.store.owned = {"pencils.noads"};
  PinegrovePurchaserManager& store = Start(settings);
  events.clear();

  // The label passed here comes back as the source, so the expected line ends in settings where a
  // buy's ends in shop.
  store.RestorePurchases("", Started(), "settings");
  driver.Step();
  EXPECT_EQ(events,
            (Strings{"started",
                     "succeeded(CNY|No more ads|Removes banners and interstitials|¥18.00|18|1 from "
                     "settings)"}));
}

TEST_F(PurchaseTest, ACodeRedeemsOnceAndAnUnknownOneIsRefused) {
  PinegrovePurchaserManager& store = Start({});
  events.clear();

  // The first use brings a product id, a count of 200 and a hero. The repeat is refused exactly
  // like an unknown code: false, the code itself in the id field, count 0 and no hero.
  for (const char* code : {"PENCILS2027", "PENCILS2027", "NOPE"}) {
    store.ConvertCode(code);
    driver.Step();
  }
  EXPECT_EQ(events, (Strings{"redeemed(true|pencils.coins.small|200|Carver)",
                             "redeemed(false|PENCILS2027|0|)", "redeemed(false|NOPE|0|)"}));
}

TEST_F(PurchaseTest, APaymentCompletedWhileAwayIsReportedOnce) {
  plugin::PluginSettings settings;
  settings.store.pendingPayments = {"pencils.coins.large"};
  PinegrovePurchaserManager& store = Start(settings);
  events.clear();

  store.CheckPayDetail();
  driver.Step();
  // The second check gets a frame of its own, so a repeated report would have time to arrive and
  // show up in the list.
  store.CheckPayDetail();
  driver.Step();
  EXPECT_EQ(events, Strings{"paid(CNY|Chest of coins|1200 coins|¥30.00|30|0)"});
}

TEST_F(PurchaseTest, AStoreThatIsNotReadyIsNeverAskedToSell) {
  plugin::PluginSettings settings;
  settings.store.available = false;
  PinegrovePurchaserManager& store = Start(settings);
  LogCapture log;

  EXPECT_FALSE(store.IsInitialized());
  store.BuyProductId("pencils.coins.small", Started(), "shop");
  store.RestorePurchases("", Started(), "settings");
  EXPECT_EQ(store.OnProductPrice("pencils.coins.small"), std::nullopt);
  driver.Step();
  // Both calls answer not started, and no failed report follows even after the frame.
  EXPECT_EQ(events, (Strings{"initialized(false)", "not started", "not started"}));
  EXPECT_FALSE(log.Logged("desktop plugin"));
}

}  // namespace
}  // namespace integration::testing
