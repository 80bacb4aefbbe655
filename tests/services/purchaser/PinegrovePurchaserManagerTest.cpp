/*
 * Runs the purchase flow in both directions against a fake plugin. Requests go from the manager to
 * the plugin; results return as messages posted to the UnityHelper object, are read from
 * comma-separated records and reach the game through static events, which the fixture records. A
 * request to buy or restore is answered twice: the started callback runs during the call, and the
 * outcome arrives in a later driver step. Buying, restoring and asking a price need the plugin to
 * have said that the store is ready, while redeeming a code and checking payment details do not.
 */
#include "services/purchaser/PinegrovePurchaserManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/JavaBridge.h"
#include "services/ServicesFixture.h"
#include "services/native/TavroLogger.h"
#include "services/purchaser/NativePurchaserManagerProxy.h"

namespace services::testing {
namespace {

// A product record has six fields. The second is the title by which the tests tell products apart,
// the fifth the price as a number and the sixth the kind of product. A failure record appends a
// seventh, the reason.
constexpr const char* kGemsRecord = "USD,Gems,A bag of gems,$0.99,0.99,Consumable";
constexpr const char* kNoAdsRecord = "USD,No ads,No more ads,$2.99,2.99,NonConsumable";

// Each event's results are kept in order of arrival, so comparing a whole vector also shows that
// nothing extra was raised. The manager is not created during set-up, which lets a test turn on
// the debug switch or start a LogCapture before waking it.
class PurchaserTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    PinegrovePurchaserManager::TavroInitialized.Add(
        [this](bool ready) { initialized.push_back(ready); });
    PinegrovePurchaserManager::TavroPurchaseSucceeded.Add(
        [this](const Product& product, const std::string& source) {
          // Keeps only the title and the source, enough to show which product was reported and for
          // which request.
          succeeded.emplace_back(product.localizedTitle, source);
        });
    PinegrovePurchaserManager::TavroPurchaseFailed.Add(
        [this](const Product& product, PurchaseFailureReason reason) {
          failed.emplace_back(product.localizedTitle, reason);
        });
    PinegrovePurchaserManager::TavroPurchaseConvertCodeFinished.Add(
        [this](const ReddemProduct& redeemed) { redeems.push_back(redeemed); });
    PinegrovePurchaserManager::TavroPurchasePayDtailSucceded.Add(
        [this](const Product& product) { payDetails.push_back(product.localizedTitle); });
  }
  static void Send(std::string_view message, std::string_view text) {
    // Takes the same road as the plugin: the text is queued for the receiver's object and has no
    // effect until the next driver step.
    engine::JavaBridge::PostMessage("UnityHelper", message, text);
  }

  // The manager once the plugin has said the store is ready.
  PinegrovePurchaserManager& Ready() {
    PinegrovePurchaserManager& manager = PinegrovePurchaserManager::Instance();
    Send("Unity_PurchaseInitializedCallBack", "true");
    driver.Step();
    // Waking has already recorded a call asking for the store. Dropping it lets a test compare
    // only the calls it causes itself.
    plugin.calls.clear();
    return manager;
  }

  // Records the started callback's answers.
  PinegrovePurchaserManager::StartedCallback Started() {
    return [this](bool started) { starts.push_back(started); };
  }

  // True for buying or restoring means that the request was started. A test can replace an entry
  // in answers before the call that reads it. The price comes as separate strings, not as one
  // joined record, so a field may itself contain a comma.
  FakePlugin plugin{{
      {"Android_PurchasrInitalizd", {}},
      {"Android_PurchaserBuyId", true},
      {"Android_PurchaserRestore", true},
      {"Android_PurchaserPrice",
       std::vector<std::string>{"USD", "Gems", "A bag of gems", "$0.99", "0.99", "Consumable"}},
      {"Android_PurchaserConvertCode", {}},
      {"Android_CheckPayDetail", {}},
  }};
  std::vector<bool> initialized;
  std::vector<bool> starts;
  std::vector<std::pair<std::string, std::string>> succeeded;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
  std::vector<ReddemProduct> redeems;
  std::vector<std::string> payDetails;
};

TEST_F(PurchaserTest, WakingPutsThePluginProxyUnderTheManagerAndAsksForTheStore) {
  // Both the switch and the capture come before Instance(), because the line is written while the
  // manager wakes.
  TavroLogger::SetDebug(true);
  LogCapture log;
  PinegrovePurchaserManager& manager = PinegrovePurchaserManager::Instance();
  EXPECT_EQ(manager.gameObject().name(), "PinegrovePurchaserManager");
  // The proxy sits on a child object of its own, so it is looked up through the manager's
  // transform.
  engine::Transform* proxy = manager.transform().Find("NativePurchaserManager");
  ASSERT_NE(proxy, nullptr);
  EXPECT_NE(proxy->gameObject().GetComponent<NativePurchaserManagerProxy>(), nullptr);
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_PurchasrInitalizd()"});
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{std::string(TavroLogger::TAG) +
                                     "----------Unity_PurchaserInitialized() == Android"});
}

TEST_F(PurchaserTest, TheStoreIsReadyOnlyWhileThePluginLastSaidSo) {
  PinegrovePurchaserManager& manager = PinegrovePurchaserManager::Instance();
  EXPECT_FALSE(manager.IsInitialized());
  Send("Unity_PurchaseInitializedCallBack", "TRUE");
  // Still false, because the message has been queued but not delivered.
  EXPECT_FALSE(manager.IsInitialized());
  driver.Step();
  EXPECT_TRUE(manager.IsInitialized());
  // Readiness follows the latest message, so a later false takes it back. The event passes on both
  // values.
  Send("Unity_PurchaseInitializedCallBack", "false");
  driver.Step();
  EXPECT_FALSE(manager.IsInitialized());
  EXPECT_EQ(initialized, (std::vector<bool>{true, false}));
}

TEST_F(PurchaserTest, BuyingOrRestoringBeforeTheStoreIsReadyIsRefusedAtOnce) {
  TavroLogger::SetDebug(true);
  PinegrovePurchaserManager& manager = PinegrovePurchaserManager::Instance();
  // Removes the call made while waking, so that an empty list below proves that none of the
  // refused requests reached the plugin.
  plugin.calls.clear();
  LogCapture log;
  // A refusal calls the started callback with false before the request returns. The callback may
  // be null: the third request only logs, which is why three requests leave two entries in starts.
  manager.BuyProductId("gems_100", Started(), "shop");
  manager.RestorePurchases("no_ads", Started(), "settings");
  manager.BuyProductId("gems_100", nullptr, "shop");
  EXPECT_EQ(starts, (std::vector<bool>{false, false}));
  EXPECT_TRUE(plugin.calls.empty());
  const std::string tag(TavroLogger::TAG);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             tag + "Unable to purchase product (system isn't initialized)",
                             tag + "RestorePurchases FAIL. Not initialized.",
                             tag + "Unable to purchase product (system isn't initialized)"}));
}

TEST_F(PurchaserTest, APurchaseThatSucceedsCarriesItsSource) {
  PinegrovePurchaserManager& manager = Ready();
  manager.BuyProductId("gems_100", Started(), "shop");
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_PurchaserBuyId(gems_100)"});
  // This is the plugin's own answer to the buy call, available before any outcome has been posted.
  EXPECT_EQ(starts, std::vector<bool>{true});
  // The record says nothing about the source; "shop" is what the manager kept from the request.
  Send("Unity_PurchaseSucceededCallBack", kGemsRecord);
  EXPECT_TRUE(succeeded.empty());
  driver.Step();
  EXPECT_EQ(succeeded, (std::vector<std::pair<std::string, std::string>>{{"Gems", "shop"}}));
  EXPECT_TRUE(failed.empty());
}

TEST_F(PurchaserTest, APurchaseThatFailsOrIsCancelledReportsWhy) {
  PinegrovePurchaserManager& manager = Ready();
  // The started answer and the outcome are independent: although the plugin answers false, the
  // failures posted afterwards still raise their events.
  plugin.answers["Android_PurchaserBuyId"] = false;
  manager.BuyProductId("gems_100", Started(), "shop");
  EXPECT_EQ(starts, std::vector<bool>{false});
  Send("Unity_PurchaseFailedCallBack", std::string(kGemsRecord) + ",PaymentDeclined");
  // The reason can be given by name, as above, or by number: 4 is read as UserCancelled.
  Send("Unity_PurchaseFailedCallBack", std::string(kNoAdsRecord) + ",4");
  driver.Step();
  EXPECT_EQ(failed, (std::vector<std::pair<std::string, PurchaseFailureReason>>{
                        {"Gems", PurchaseFailureReason::PaymentDeclined},
                        {"No ads", PurchaseFailureReason::UserCancelled}}));
  EXPECT_TRUE(succeeded.empty());
}

TEST_F(PurchaserTest, RestoringReportsEachRestoredProductWithTheRestoreSource) {
  PinegrovePurchaserManager& manager = Ready();
  manager.RestorePurchases("no_ads", Started(), "settings");
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_PurchaserRestore(no_ads)"});
  EXPECT_EQ(starts, std::vector<bool>{true});
  // A restored product arrives through the same message as a purchase, so it is the remembered
  // source, "settings", that marks it as restored.
  Send("Unity_PurchaseSucceededCallBack", kNoAdsRecord);
  driver.Step();
  EXPECT_EQ(succeeded, (std::vector<std::pair<std::string, std::string>>{{"No ads", "settings"}}));
}

TEST_F(PurchaserTest, EverySuccessCarriesTheSourceOfTheLatestRequest) {
  PinegrovePurchaserManager& manager = PinegrovePurchaserManager::Instance();
  // Refused for lack of the store, yet it labels what comes next.
  manager.BuyProductId("gems_100", nullptr, "early");
  // Both messages are delivered in one step, in the order they were posted.
  Send("Unity_PurchaseInitializedCallBack", "true");
  Send("Unity_PurchaseSucceededCallBack", kNoAdsRecord);
  driver.Step();
  // Only one source is remembered, not one per request. It goes from "early" to "shop" to "offer"
  // before the two successes arrive, so both are labelled "offer". A success does not use it up
  // either, or the second would have none.
  manager.BuyProductId("gems_100", nullptr, "shop");
  manager.BuyProductId("gems_100", nullptr, "offer");
  Send("Unity_PurchaseSucceededCallBack", kGemsRecord);
  Send("Unity_PurchaseSucceededCallBack", kGemsRecord);
  driver.Step();
  EXPECT_EQ(succeeded, (std::vector<std::pair<std::string, std::string>>{
                           {"No ads", "early"}, {"Gems", "offer"}, {"Gems", "offer"}}));
}

TEST_F(PurchaserTest, RedeemingACodeReportsTheRecord) {
  // Uses Instance() and not Ready(), since a code can be redeemed before the store is ready.
  PinegrovePurchaserManager& manager = PinegrovePurchaserManager::Instance();
  plugin.calls.clear();
  manager.ConvertCode("PENCIL-2027");
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_PurchaserConvertCode(PENCIL-2027)"});
  // The four fields are the success flag, the code, a number and a text. A refused code raises the
  // event too, with its flag false, and the last field may be empty, as after the final comma of
  // the next record.
  Send("Unity_PurchaseConvertCallBack", "true,PENCIL-2027,5,Carver");
  Send("Unity_PurchaseConvertCallBack", "false,EXPIRED,0,");
  driver.Step();
  EXPECT_EQ(redeems, (std::vector<ReddemProduct>{{true, "PENCIL-2027", 5, "Carver"},
                                                 {false, "EXPIRED", 0, ""}}));
}

TEST_F(PurchaserTest, OutstandingPaymentDetailsAreReported) {
  PinegrovePurchaserManager& manager = PinegrovePurchaserManager::Instance();
  plugin.calls.clear();
  manager.CheckPayDetail();
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_CheckPayDetail()"});
  // An ordinary product record of six fields. The event passes on the product alone, without a
  // source.
  Send("Unity_PurchasePayDtailSuccededCallback", kNoAdsRecord);
  driver.Step();
  EXPECT_EQ(payDetails, std::vector<std::string>{"No ads"});
}

TEST_F(PurchaserTest, UnreadableRecordsRaiseNothingAndAreReported) {
  PinegrovePurchaserManager::Instance();
  // Started after waking, with the debug switch left alone: reports of unreadable records do not
  // depend on it.
  LogCapture log;
  Send("Unity_PurchaseSucceededCallBack", "USD,Gems");
  // Complete as a product but one field short as a failure, because the reason is missing.
  Send("Unity_PurchaseFailedCallBack", kGemsRecord);
  Send("Unity_PurchaseConvertCallBack", "maybe,CODE,1,Hero");
  Send("Unity_PurchasePayDtailSuccededCallback", "");
  driver.Step();
  EXPECT_TRUE(succeeded.empty());
  EXPECT_TRUE(failed.empty());
  EXPECT_TRUE(redeems.empty());
  EXPECT_TRUE(payDetails.empty());
  EXPECT_TRUE(log.Logged("product record: 2 fields where 6 are needed"));
  EXPECT_TRUE(log.Logged("failed-product record: 6 fields where 7 are needed"));
  // Fields are counted from 1 in the report, and the refused value is quoted.
  EXPECT_TRUE(log.Logged("redeem record: reddemSuccessful (field 1) \"maybe\""));
  // An empty text counts as one empty field, not as none.
  EXPECT_TRUE(log.Logged("product record: 1 field where 6 are needed"));
}

TEST_F(PurchaserTest, PricesAreReadFromThePluginsStringsWithEitherSeparator) {
  // A case without a price expects no product at all. The comma in "1,49" is read as a decimal
  // separator, giving 1.49. A list of five strings, a price such as "free" that is not a number,
  // and Java's null each give nothing.
  const struct {
    engine::JavaBridge::Value answer;
    std::optional<double> price;
  } cases[] = {
      {std::vector<std::string>{"USD", "Gems", "A bag of gems", "$0.99", "0.99", "Consumable"},
       0.99},
      {std::vector<std::string>{"EUR", "Gems", "Ein Beutel", "1,49 \xE2\x82\xAC", "1,49",
                                "Subscription"},
       1.49},
      {std::vector<std::string>{"USD", "Gems", "A bag of gems", "$0.99", "0.99"}, std::nullopt},
      {std::vector<std::string>{"USD", "Gems", "A bag of gems", "$0.99", "free", "Consumable"},
       std::nullopt},
      {std::monostate{}, std::nullopt},  // Java's null
  };
  PinegrovePurchaserManager& manager = Ready();
  for (const auto& c : cases) {
    // The plugin is asked again for every price, so replacing its answer is enough to set up the
    // next case. A remembered price would leave the list of calls empty.
    plugin.answers["Android_PurchaserPrice"] = c.answer;
    plugin.calls.clear();
    const std::optional<Product> product = manager.OnProductPrice("gems_100");
    EXPECT_EQ(plugin.calls, std::vector<std::string>{"Android_PurchaserPrice(gems_100)"});
    // Ends the test on a mismatch, so the expected price is read below only when there is one.
    ASSERT_EQ(product.has_value(), c.price.has_value());
    if (product) {
      EXPECT_DOUBLE_EQ(product->localizedPrice, *c.price);
    }
  }
}

TEST_F(PurchaserTest, APriceIsNoneBeforeTheStoreIsReadyOrWhenThePluginHasNone) {
  TavroLogger::SetDebug(true);
  PinegrovePurchaserManager& manager = PinegrovePurchaserManager::Instance();
  plugin.calls.clear();
  LogCapture log;
  EXPECT_EQ(manager.OnProductPrice("gems_100"), std::nullopt);
  // While the store is not ready the request stops in the manager and the plugin is not asked.
  EXPECT_TRUE(plugin.calls.empty());
  Send("Unity_PurchaseInitializedCallBack", "true");
  driver.Step();
  plugin.answers["Android_PurchaserPrice"] = std::monostate{};
  EXPECT_EQ(manager.OnProductPrice("gems_100"), std::nullopt);
  const std::string tag(TavroLogger::TAG);
  // Both refusals open with the same words, and the part in brackets tells them apart. The
  // receiver's debug line for the ready message falls between them, so the second refusal is at
  // index 2.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                tag + "Unable to purchase product (system isn't initialized)",
                tag + "-------------Unity_PurchaseInitializedCallBack():true",
                tag + "Unable to purchase product (The price data obtained is null)"}));
  EXPECT_EQ(log.levels()[0], engine::LogLevel::Error);
  EXPECT_EQ(log.levels()[2], engine::LogLevel::Error);
}

TEST_F(PurchaserTest, ASubscriptionCheckNeverAnswers) {
  PinegrovePurchaserManager& manager = Ready();
  bool answered = false;
  manager.CheckSubscription("monthly", [&answered](bool) { answered = true; });
  // Ten steps would deliver any queued answer. Neither the callback nor the plugin is called, so a
  // caller must not wait for a result.
  driver.Step(10);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(plugin.calls.empty());
}

}  // namespace
}  // namespace services::testing
