#include "desktop/StandInStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PluginFixture.h"

namespace plugin::testing {
namespace {

using Strings = std::vector<std::string>;
using Outcome = PluginSettings::Outcome;

constexpr const char* kSmall = "pencils.coins.small";
// The default catalogue's entry for kSmall in record form: currency, title, description, price as
// shown, price as a number, type. It has to change together with that catalogue.
constexpr const char* kSmallRecord = "CNY,Bag of coins,200 coins,¥6.00,6.00,Consumable";

class StandInStoreTest : public PluginTest {
 protected:
  // Reading the initialise answer here also clears it, so a test's first Heard holds only what the
  // test itself caused. The settings must be complete before this call.
  void Open(PluginSettings settings) {
    Install(std::move(settings));
    Call("Android_PurchasrInitalizd");
    ASSERT_EQ(Heard(), Strings{"Unity_PurchaseInitializedCallBack(true)"});
  }
};

TEST_F(StandInStoreTest, ABuyEndsAsTheSettingsSay) {
  struct Case {
    Outcome outcome;
    std::string message;
  };
  // A failed buy carries the same six fields as a successful one, with the reason added as a
  // seventh; a cancelled buy uses the failure callback too and differs only in that reason.
  for (const Case& at : {
           Case{Outcome::Succeed,
                std::string("Unity_PurchaseSucceededCallBack(") + kSmallRecord + ")"},
           Case{Outcome::Fail,
                std::string("Unity_PurchaseFailedCallBack(") + kSmallRecord + ",PaymentDeclined)"},
           Case{Outcome::Cancel,
                std::string("Unity_PurchaseFailedCallBack(") + kSmallRecord + ",UserCancelled)"},
       }) {
    SCOPED_TRACE(at.message);
    PluginSettings settings;
    settings.store.outcome = at.outcome;
    Open(settings);
    EXPECT_TRUE(Call<bool>("Android_PurchaserBuyId", kSmall));
    EXPECT_EQ(Heard(), Strings{at.message});
  }
}

TEST_F(StandInStoreTest, AProductTheCatalogueLacksIsUnavailable) {
  Open(PluginSettings{});
  // The comma is dropped from the unknown id, so "no,such" fills the title field as "nosuch" and
  // the record keeps its six fields plus the reason. The call still returns true because the
  // request itself was taken.
  EXPECT_TRUE(Call<bool>("Android_PurchaserBuyId", "no,such"));
  EXPECT_EQ(Heard(), Strings{"Unity_PurchaseFailedCallBack(,nosuch,,,0,Consumable,"
                             "ProductUnavailable)"});
  EXPECT_EQ(Call<std::optional<Strings>>("Android_PurchaserPrice", "no,such"), std::nullopt);
}

// Refused in two states: before the initialise call, and after one that answered false because the
// store is set to unavailable. A refusal shows only in the return value; no message follows.
TEST_F(StandInStoreTest, NothingStartsBeforeTheStoreIsReady) {
  EXPECT_FALSE(Call<bool>("Android_PurchaserBuyId", kSmall));
  EXPECT_FALSE(Call<bool>("Android_PurchaserRestore", kSmall));

  PluginSettings closed;
  closed.store.available = false;
  Install(closed);
  Call("Android_PurchasrInitalizd");
  EXPECT_EQ(Heard(), Strings{"Unity_PurchaseInitializedCallBack(false)"});
  EXPECT_FALSE(Call<bool>("Android_PurchaserBuyId", kSmall));
  EXPECT_TRUE(Heard().empty());
}

TEST_F(StandInStoreTest, PricesComeAsTheSixFieldsOfTheProductRecord) {
  PluginSettings settings = PluginSettings::Parse(R"({"store": {"products": [
      {"id": "eraser", "title": "Eraser", "description": "Rubs out", "currency": "EUR",
       "priceText": "0.99 €", "price": "0,99", "type": "NonConsumable"}]}})",
                                                  "the test");
  Open(settings);
  // The price query returns separate strings, so the comma in "0,99" does no harm and is passed on
  // as written.
  EXPECT_EQ(Call<std::optional<Strings>>("Android_PurchaserPrice", "eraser"),
            (Strings{"EUR", "Eraser", "Rubs out", "0.99 €", "0,99", "NonConsumable"}));
  // Inside a record a decimal comma would be a field of its own.
  Call<bool>("Android_PurchaserBuyId", "eraser");
  EXPECT_EQ(Heard(), Strings{"Unity_PurchaseSucceededCallBack(EUR,Eraser,Rubs out,0.99 €,0.99,"
                             "NonConsumable)"});
}

TEST_F(StandInStoreTest, ARestoreBringsBackWhatIsOwnedButNotWhatWasConsumed) {
  PluginSettings settings;
  // Owned from the start, as if bought in an earlier session, next to what the test buys below.
  settings.store.owned = {"pencils.coins.large"};
  Open(settings);
  Call<bool>("Android_PurchaserBuyId", kSmall);
  Call<bool>("Android_PurchaserBuyId", "pencils.noads");
  // Discards the two purchase messages so that only restores are compared from here on.
  Heard();

  EXPECT_TRUE(Call<bool>("Android_PurchaserRestore", "pencils.noads"));
  EXPECT_EQ(Heard(), Strings{"Unity_PurchaseSucceededCallBack(CNY,No more ads,Removes banners "
                             "and interstitials,¥18.00,18.00,NonConsumable)"});
  // An empty id asks for everything owned. The large chest and the ad removal come back, while the
  // small bag, a consumable, was used up by its purchase.
  EXPECT_TRUE(Call<bool>("Android_PurchaserRestore", ""));
  const Strings all = Heard();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NE(all[0].find("Chest of coins"), std::string::npos);
  EXPECT_NE(all[1].find("No more ads"), std::string::npos);
  // Having nothing to restore is no refusal: the call returns true and sends nothing.
  EXPECT_TRUE(Call<bool>("Android_PurchaserRestore", kSmall));
  EXPECT_TRUE(Heard().empty());
}

TEST_F(StandInStoreTest, ACodeRedeemsOnceAndAnUnknownOneFails) {
  Open(PluginSettings{});
  Call("Android_PurchaserConvertCode", "PENCILS2027");
  Call("Android_PurchaserConvertCode", "PENCILS2027");
  Call("Android_PurchaserConvertCode", "NOPE");
  // One reading collects all three answers in order. A success names the product, its count and a
  // further text; a failure puts the code itself where the product would be, with a count of 0 and
  // an empty last field.
  EXPECT_EQ(Heard(), (Strings{"Unity_PurchaseConvertCallBack(true,pencils.coins.small,200,Carver)",
                              "Unity_PurchaseConvertCallBack(false,PENCILS2027,0,)",
                              "Unity_PurchaseConvertCallBack(false,NOPE,0,)"}));
}

TEST_F(StandInStoreTest, PendingPaymentsAreReportedOnTheFirstCheckOnly) {
  PluginSettings settings;
  settings.store.pendingPayments = {kSmall};
  Open(settings);
  Call("Android_CheckPayDetail");
  Call("Android_CheckPayDetail");
  // Two checks, one message: the first hands over the pending payment and clears it, so the game
  // cannot credit it twice.
  EXPECT_EQ(Heard(),
            Strings{std::string("Unity_PurchasePayDtailSuccededCallback(") + kSmallRecord + ")"});
}

}  // namespace
}  // namespace plugin::testing
