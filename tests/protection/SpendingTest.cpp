/*
 * Checks what a signed-in player may pay and how the month's spending is kept. CheckPay decides
 * from the age band, the price and the total so far, while SetAuthentiPrice adds a payment to the
 * total and writes it to protected storage as JSON keyed by account. The flow reads that record
 * back when it starts, so tests that prepare or damage it do so before Play or Restart. The
 * sign-in result arrives a frame after the start, and the age bands apply from then on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AntiAddictionFixture.h"
#include "engine/platform/PreferenceStore.h"
#include "game/Storage.h"
#include "support/LogCapture.h"

namespace protection::testing {
namespace {

using Scripts::Services::Storage;

constexpr const char* kRefused = "认证失败或者无网络，不能计费";
constexpr const char* kRecord = "AuthenticatedTotolMoney";

class SpendingTest : public AntiAddictionTest {
 protected:
  // The player signs in and the result has arrived.
  void Play(Kind kind, int age = -1) {
    Start(kind, age);
    // Without this frame the result is still pending and the player passes as an adult, as the
    // test of a payment before any result relies on.
    driver.Step();
  }
};

// One payment asked for: who pays, what was spent this month, the price, and the answer with the
// lines it logs.
struct PayCase {
  std::string name;
  Kind kind;
  int age;
  std::int32_t spent;
  std::int32_t price;
  bool allowed;
  std::vector<std::string> lines;
};

class PayTableTest : public SpendingTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayTableTest, CheckPayFollowsTheAgeBandsWithTheMonthlyTotalAfterThePayment) {
  const PayCase& pay = GetParam();
  Play(pay.kind, pay.age);
  // With nothing spent, no payment is booked at all, so those cases run without a stored total
  // instead of with a total of 0.
  if (pay.spent > 0) {
    manager->SetAuthentiPrice(pay.spent);
  }
  // Made after the sign-in and the earlier spending, so that just the lines of CheckPay are
  // compared.
  LogCapture log;
  EXPECT_EQ(manager->CheckPay(pay.price), pay.allowed);
  EXPECT_EQ(log.lines(), pay.lines);
}

// The texts are compared exactly, including their mix of full-width and plain commas and their
// uneven spaces.
const std::string kUnder16Single = "年龄 小于16，单次计费 大于50,不能计费";
const std::string kUnder16Month = "年龄 小于16，月计费超过 200，不能计费";
const std::string kUnder18Single = "年龄 小于 18，单次计费 大于100，不能计费";
const std::string kUnder18Month = "年龄 小于18,月计费超过 400，不能计费";

// Limits are inclusive and count the payment itself: at 15, 150 + 50 = 200 passes, while 190 + 50
// = 240 fails. The single limit is tested first, so 51 on top of 200 logs the single-payment line
// alone. Age 7 logs its own reason and then the general refusal; a minor of 18 fits no band and
// gets the general refusal.
INSTANTIATE_TEST_SUITE_P(
    Bands, PayTableTest,
    ::testing::Values(
        PayCase{"Adult", Kind::Adult, 30, 0, 100000, true, {"已经成年 无限随意计费购买"}},
        PayCase{"Unverified", Kind::Unverified, -1, 0, 1, false, {kRefused}},
        PayCase{"Offline", Kind::Offline, -1, 0, 1, false, {kRefused}},
        PayCase{"Seven", Kind::Minor, 7, 0, 1, false, {"年龄小于八岁不进行计费", kRefused}},
        PayCase{"EightAtTheSingleLimit", Kind::Minor, 8, 0, 50, true, {}},
        PayCase{"FifteenAboveTheSingleLimit", Kind::Minor, 15, 0, 51, false, {kUnder16Single}},
        PayCase{"FifteenReachingTheMonthLimit", Kind::Minor, 15, 150, 50, true, {}},
        PayCase{"FifteenPassingTheMonthLimit", Kind::Minor, 15, 190, 50, false, {kUnder16Month}},
        PayCase{"FifteenAtTheMonthLimit", Kind::Minor, 15, 200, 1, false, {kUnder16Month}},
        PayCase{
            "FifteenAtTheLimitAboveTheSingle", Kind::Minor, 15, 200, 51, false, {kUnder16Single}},
        PayCase{"SixteenAtTheSingleLimit", Kind::Minor, 16, 0, 100, true, {}},
        PayCase{"SeventeenAboveTheSingleLimit", Kind::Minor, 17, 0, 101, false, {kUnder18Single}},
        PayCase{"SeventeenReachingTheMonthLimit", Kind::Minor, 17, 300, 100, true, {}},
        PayCase{"SeventeenPassingTheMonthLimit", Kind::Minor, 17, 390, 11, false, {kUnder18Month}},
        PayCase{"MinorOfEighteen", Kind::Minor, 18, 0, 1, false, {kRefused}}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(SpendingTest, BeforeAnyResultThePlayerCountsAsAnAdult) {
  Start(Kind::Minor, 15);
  EXPECT_TRUE(manager->CheckPay(1000));
}

TEST_F(SpendingTest, EveryPaymentIsStoredAndTheMonthsTotalSurvivesARestart) {
  Play(Kind::Minor, 15);
  manager->SetAuthentiPrice(120);
  EXPECT_EQ(Storage::GetString(kRecord, ""), R"({"desktop-player":120})")
      << "the first payment is recorded too";
  manager->SetAuthentiPrice(30);
  EXPECT_EQ(Storage::GetString(kRecord, ""), R"({"desktop-player":150})");

  // The 30th leaves the total standing, whereas 1 April in the next test clears it.
  SetLocalTime(2026, 3, 30, 9, 0);
  LogCapture log;
  Restart();
  EXPECT_TRUE(log.Logged("获取储存列表长度值 ：{\"desktop-player\":150}"));
  ASSERT_EQ(manager->dicAuthentiPrice.size(), 1u) << "read back when the flow starts";
  EXPECT_EQ(manager->dicAuthentiPrice.at("desktop-player"),
            (PayAuthentiPrice{"desktop-player", 150}));
  driver.Step();
  EXPECT_TRUE(manager->CheckPay(50));
  // 51 breaks both rules at once, the single limit of 50 and the month's 200 (150 + 51 = 201).
  EXPECT_FALSE(manager->CheckPay(51));
  manager->SetAuthentiPrice(50);
  EXPECT_FALSE(manager->CheckPay(1)) << "200 spent";
}

TEST_F(SpendingTest, ANewMonthClearsTheRecord) {
  Play(Kind::Minor, 17);
  manager->SetAuthentiPrice(400);
  // Shows that the limit of 400 was reached; otherwise the allowed payment at the end would prove
  // nothing about the reset.
  ASSERT_FALSE(manager->CheckPay(1));

  SetLocalTime(2026, 4, 1, 9, 0);
  Restart();
  driver.Step();
  EXPECT_FALSE(Storage::HasKey(kRecord));
  EXPECT_TRUE(manager->dicAuthentiPrice.empty());
  EXPECT_TRUE(manager->CheckPay(100));
}

TEST_F(SpendingTest, ADamagedRecordReadsAsNoSpendingWithOneLogLine) {
  for (const std::string& edited : {std::string("eyJ4IjoxfQ=="), std::string("garbage")}) {
    SCOPED_TRACE(edited);
    // Written past the protected store: its digest does not match.
    engine::PreferenceStore::SetString(kRecord, edited);
    LogCapture log;
    EXPECT_TRUE(AntiAddic::AuthenticatedTotolMoney().empty());
    EXPECT_EQ(log.lines().size(), 1u);
  }
  // Here the parser gets the text directly. A wrong shape, a text amount, a negative one, a
  // fraction and a text cut short each empty the result.
  for (const std::string& json :
       {std::string("[1,2]"), std::string("{\"a\":\"x\"}"), std::string("{\"a\":-5}"),
        std::string("{\"a\":"), std::string("{\"a\":1.5}")}) {
    SCOPED_TRACE(json);
    LogCapture log;
    EXPECT_TRUE(AuthenticatedManager::getObjectByJson(json).empty());
    EXPECT_EQ(log.lines().size(), 1u);
  }

  // Written through the protected store, so this record is accepted there and fails later, as
  // JSON.
  Storage::Set(kRecord, std::string_view("{\"desktop-player\":"));
  LogCapture log;
  Play(Kind::Minor, 15);
  EXPECT_TRUE(manager->dicAuthentiPrice.empty());
  EXPECT_TRUE(manager->CheckPay(50));
  manager->SetAuthentiPrice(50);
  EXPECT_EQ(Storage::GetString(kRecord, ""), R"({"desktop-player":50})")
      << "the next payment writes a sound record";
}

TEST_F(SpendingTest, RecordsOfSeveralAccountsAreKeptApart) {
  // Stored before Play, since the record is read when the flow starts. The sibling's 200 would use
  // up the whole month of a 15-year-old if it were counted here.
  Storage::Set(kRecord, std::string_view(R"({"sibling":200})"));
  Play(Kind::Minor, 15);
  EXPECT_TRUE(manager->CheckPay(50)) << "another account's spending is not this player's";
  manager->SetAuthentiPrice(20);
  EXPECT_EQ(Storage::GetString(kRecord, ""), R"({"desktop-player":20,"sibling":200})");
}

}  // namespace
}  // namespace protection::testing
