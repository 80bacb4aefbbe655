/*
 * Limits play time and spending according to the real-name result. Initialize subscribes to the
 * social manager, loads the stored spending and signs in silently; the authentication callback
 * then records type, age and account and sets _isOpen, which makes Update count the stored
 * allowance down. When it runs out, Update picks the panel to raise, and a panel's answer comes
 * back through AuthenticatedOptionSelctedWindow. CheckPay and SetAuthentiPrice share the recorded
 * account and the dicAuthentiPrice map: the first only reads it, the second adds to it and writes
 * it through to the store.
 */
#include "protection/AuthenticatedManager.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "game/Game.h"
#include "game/GameData/AntiAddic.h"
#include "protection/RealNameCertification.h"
#include "services/social/PinegroveSocialNetworksManager.h"

using Scripts::Services::GameData::AntiAddic;

namespace {

PinegroveSocialNetworksManager& Social() {
  return PinegroveSocialNetworksManager::Instance();
}

// Null when the game is gone or has no panels linked; the Show methods then do nothing.
RealNameCertification* Panels(const engine::Ref<Game>& game) {
  const Game* g = game.Get();
  return g != nullptr ? g->realNameCertification.Get() : nullptr;
}

// Logged by CheckPay for the refusals that do not come from a spending limit.
constexpr std::string_view kRefused = "认证失败或者无网络，不能计费";

}  // namespace

void AuthenticatedManager::Awake() {
  // The comparison with this lets the live instance wake again without destroying itself.
  if (AuthenticatedManager* live = Instance.Get(); live != nullptr && live != this) {
    // A copy carries the live one's subscriptions, which are not its own to remove.
    loginSucceeded_ = 0;
    authenticatedFinished_ = 0;
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Scene::current().DontDestroyOnLoad(gameObject());
}

// Removes by token, so only this object's own handlers go; a copy arrives here with both tokens at
// zero.
void AuthenticatedManager::OnDestroy() {
  PinegroveSocialNetworksManager::TavroLoginSucceeded.Remove(loginSucceeded_);
  PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Remove(authenticatedFinished_);
}

void AuthenticatedManager::Initialize() {
  if (isInitialize) {
    return;
  }
  _isOpen = false;
  isInitialize = true;
  _authenticatedTime = AntiAddic::kDailyAllowance;
  _loginTag = "AntiAddic_tag";
  _authenticatedAgain = "Anti_Again";
  // A new day clears the mark that the allowance was granted, so the next authentication result
  // refills it. On the same day the mark stays and the countdown resumes from the stored
  // remainder.
  if (AntiAddic::CheckNextDays()) {
    AntiAddic::SetCheckNextDay(false);
  }
  // Has to come before GetAuthentiPrice below, or last month's totals would be loaded into the
  // map.
  if (AntiAddic::CheckNextMonths()) {
    AntiAddic::ClearAuthenticatedTotolMoney();
  }
  // The handlers hold a link instead of this, so an event raised after the manager is gone finds
  // null and does nothing.
  const engine::Ref<AuthenticatedManager> self(this);
  loginSucceeded_ = PinegroveSocialNetworksManager::TavroLoginSucceeded.Add([self](bool isLogin) {
    if (AuthenticatedManager* manager = self.Get()) {
      manager->TavroLoginSucceededCallback(isLogin);
    }
  });
  authenticatedFinished_ = PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Add(
      [self](const Authenticating& authenticated) {
        if (AuthenticatedManager* manager = self.Get()) {
          manager->TavroAuthenticatedFinishedCallBack(authenticated);
        }
      });
  // GetAuthentiPrice leaves the map alone when the store is empty, so old entries have to be
  // dropped here.
  dicAuthentiPrice.clear();
  // The month's spending so far comes back from the store, so that a restart does not reset it.
  GetAuthentiPrice();
  AntiAddic::SetCheckAntiaddicDateTime(AntiAddic::Now());
  // Comes last, so that both handlers are in place however soon the answer arrives.
  Social().Login("NONE");
}

void AuthenticatedManager::TavroLoginSucceededCallback(bool isLogin) {
  if (isLogin) {
    engine::Log::Info("在游戏中登录已经登陆成功");
    return;
  }
  engine::Log::Info("在游戏中登录失败");
  // Only a sign-in asked for on the panel sets _tempLoginTag, so a failed silent sign-in at
  // start-up is just logged. The empty test keeps two unset tags from counting as a match.
  if (!_tempLoginTag.empty() && _tempLoginTag == _loginTag) {
    ShowAntiAddicWindow();
  }
}

// Success stops the countdown, and a request to authenticate again only raises the notice. The two
// failures and the underage result go on to the shared part below, which records the player and
// starts the allowance.
void AuthenticatedManager::TavroAuthenticatedFinishedCallBack(const Authenticating& authenticated) {
  switch (authenticated.authenticatedType) {
    case AuthenticatedType::AuthenticatedSucceed:
      _isOpen = false;
      engine::Log::Info("已经成年，无限畅玩游戏");
      return;
    case AuthenticatedType::AuthenticatedFailure:
    case AuthenticatedType::AuthenticatedFailureNotNetworking:
    case AuthenticatedType::AuthenticatedUnderage:
      break;
    case AuthenticatedType::AuthenticatedAgain:
      ShowAntiAddicWindow();
      return;
    default:
      return;
  }
  _authenticatedType = authenticated.authenticatedType;
  _age = authenticated.age;
  _openId = authenticated.openId;
  // The allowance is granted once a day: the first result sets the mark and fills the remainder,
  // and later results that day leave what is left untouched.
  if (!AntiAddic::CheckNextDay()) {
    AntiAddic::SetCheckNextDay(true);
    AntiAddic::SetSaveAuthFaileTime(_authenticatedTime);
  }
  // Players who failed or had no network get the countdown at any hour; the stored hours bind
  // minors only.
  if (_authenticatedType != AuthenticatedType::AuthenticatedUnderage) {
    _isOpen = true;
    return;
  }
  if (AntiAddic::IsCurrentInTimeScope()) {
    _isOpen = true;
  } else {
    ShowAntiAddicWindow();
  }
  GetAuthentiPrice();
}

void AuthenticatedManager::Update() {
  if (!isInitialize) {
    return;
  }
  if (_isOpen) {
    CheckTimer();
    if (_isOpen && AntiAddic::SaveAuthFaileTime() <= 0.0f) {
      // Cleared before a panel is raised, so that running out is handled once and not on each
      // following frame.
      _isOpen = false;
      // Minors and players without network get the notice that ends play. A failed authentication
      // can still be mended: by signing in, or, if the social manager already counts the player as
      // authenticated, by showing the authentication again.
      if (_authenticatedType != AuthenticatedType::AuthenticatedFailure) {
        ShowAntiAddicWindow();
      } else if (!Social().IsAuthenticated()) {
        ShowAntiAddicLoginWindow();
      } else {
        Social().ShowAuthenticated(_authenticatedAgain);
      }
    }
  }
  // Every frame, so that the notice cannot be put away outside the hours.
  if (_authenticatedType == AuthenticatedType::AuthenticatedUnderage &&
      !AntiAddic::IsCurrentInTimeScope()) {
    ShowAntiAddicWindow();
  }
}

void AuthenticatedManager::CheckTimer() {
  _timer += engine::Time::deltaTime();
  // With frames of 0.4 s the third brings the timer to 1.2: one second comes off the remainder and
  // the timer restarts at 0. A single step of 5 s also costs just one second.
  if (_timer >= 1.0f) {
    _timer = 0.0f;
    AntiAddic::SetSaveAuthFaileTime(AntiAddic::SaveAuthFaileTime() - 1.0f);
  }
}

void AuthenticatedManager::ShowAntiAddicWindow() {
  if (RealNameCertification* panels = Panels(game)) {
    panels->ShowGotItPanel();
  }
}

void AuthenticatedManager::ShowAntiAddicLoginWindow() {
  if (RealNameCertification* panels = Panels(game)) {
    panels->ShowLoginPanel();
  }
}

void AuthenticatedManager::AuthenticatedOptionSelctedWindow(bool flag) {
  if (!flag) {
    engine::App::Quit();
    return;
  }
  // Set before the call, so that the login callback can tell a failure of this sign-in from one of
  // the silent sign-in.
  _tempLoginTag = _loginTag;
  Social().Login(_loginTag);
}

bool AuthenticatedManager::CheckPay(std::int32_t productPrice) {
  // Uses find, because indexing would add an empty record for an account that has paid nothing.
  const auto spent = dicAuthentiPrice.find(_openId);
  // In 64 bits, so that no total and price can overflow past a limit.
  const std::int64_t price = spent != dicAuthentiPrice.end() ? spent->second.price : 0;
  // The month's total as it would be after this purchase. At age 12 with 180 spent, a price of 20
  // gives 200 and passes, while 30 gives 210 and is refused.
  const std::int64_t total = price + productPrice;
  switch (_authenticatedType) {
    case AuthenticatedType::AuthenticatedSucceed:
      engine::Log::Info("已经成年 无限随意计费购买");
      return true;
    case AuthenticatedType::AuthenticatedUnderage:
      break;
    default:
      engine::Log::Info(kRefused);
      return false;
  }
  // The starting age of 0 lands here too, so a minor reported without an age cannot pay.
  if (_age < 8) {
    engine::Log::Info("年龄小于八岁不进行计费");
    engine::Log::Info(kRefused);
    return false;
  }
  // Ages 8 to 15: up to 50 a purchase and 200 a month, both limits included.
  if (_age < 16) {
    if (productPrice > 50) {
      engine::Log::Info("年龄 小于16，单次计费 大于50,不能计费");
      return false;
    }
    if (total > 200) {
      engine::Log::Info("年龄 小于16，月计费超过 200，不能计费");
      return false;
    }
    return true;
  }
  // Ages 16 and 17: up to 100 a purchase and 400 a month, both included.
  if (_age < 18) {
    if (productPrice > 100) {
      engine::Log::Info("年龄 小于 18，单次计费 大于100，不能计费");
      return false;
    }
    if (total > 400) {
      engine::Log::Info("年龄 小于18,月计费超过 400，不能计费");
      return false;
    }
    return true;
  }
  // Reached when the result says underage but the age is 18 or more; the contradiction is settled
  // by refusing.
  engine::Log::Info(kRefused);
  return false;
}

void AuthenticatedManager::SetAuthentiPrice(std::int32_t productPrice) {
  // Indexing creates the account's record at zero on its first payment.
  PayAuthentiPrice& record = dicAuthentiPrice[_openId];
  record.openId = _openId;
  const std::int64_t total = static_cast<std::int64_t>(record.price) + productPrice;
  // Stops at the 32-bit maximum instead of wrapping: 2147483600 plus 100 is kept as 2147483647.
  // That is also the largest total getObjectByJson accepts, so a stored record stays readable.
  record.price = static_cast<std::int32_t>(
      std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
  AntiAddic::SetAuthenticatedTotolMoney(ToJson());
}

void AuthenticatedManager::GetAuthentiPrice() {
  const std::string stored = AntiAddic::AuthenticatedTotolMoney();
  engine::Log::Info("获取储存列表长度值 ：" + stored);
  if (!stored.empty()) {
    // Replaces the whole map, so entries that were never stored are lost.
    dicAuthentiPrice = getObjectByJson(stored);
  }
}

std::map<std::string, PayAuthentiPrice> AuthenticatedManager::getObjectByJson(
    std::string_view jsonString) {
  std::map<std::string, PayAuthentiPrice> records;
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so takes the unreadable path.
  const nlohmann::json parsed = nlohmann::json::parse(jsonString, nullptr, false);
  bool readable = parsed.is_object();
  if (readable) {
    for (const auto& [openId, total] : parsed.items()) {
      // The type is tested first because get throws on a string or another non-number. An unsigned
      // value too big for 64 signed bits turns negative in the conversion and is caught by the
      // test below zero.
      if (!total.is_number_integer() || total.get<std::int64_t>() < 0 ||
          total.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        readable = false;
        break;
      }
      records[openId] = PayAuthentiPrice{openId, total.get<std::int32_t>()};
    }
  }
  if (!readable) {
    engine::Log::Warning(
        "AuthenticatedManager: the stored spending record is not an object of account totals; "
        "this month's spending reads as none");
    // One bad entry voids the record, including entries already read: {"a": 30, "b": -1} gives an
    // empty map, not a total for a.
    records.clear();
  }
  return records;
}

std::string AuthenticatedManager::ToJson() const {
  // Starts as an object so that an empty map is stored as {} and not as null, which
  // getObjectByJson would reject.
  nlohmann::json record = nlohmann::json::object();
  for (const auto& [openId, spent] : dicAuthentiPrice) {
    record[openId] = spent.price;
  }
  return record.dump();
}
