#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "protection/PayAuthentiPrice.h"
#include "services/extensions/MulticastEvent.h"
#include "services/social/Authenticating.h"

class Game;

// The anti-addiction flow that follows real-name authentication. Adults play freely; unverified
// players, players without network and minors get a daily allowance of play time that counts
// down while they play; minors play only inside the stored hours. When the allowance runs out or
// a minor is outside the hours, the real-name panel covers the game. It also keeps the spending
// rules for minors, for a purchase flow to consult.
//
// One lives in the scene and survives scene changes; a second one destroys its own object when
// it wakes.
class AuthenticatedManager : public engine::Cloneable<AuthenticatedManager, engine::Behaviour> {
 public:
  // The single live instance; null before one wakes and after it is gone.
  static inline engine::Ref<AuthenticatedManager> Instance;

  AuthenticatedManager() { AddFrameCalls(engine::FrameCalls::Update); }

  // Signs the player in silently and waits for the authentication result; once per process (a
  // later call, from a progress reset, does nothing).
  void Initialize();

  void TavroLoginSucceededCallback(bool isLogin);
  void TavroAuthenticatedFinishedCallBack(const Authenticating& authenticated);

  // The notice that only lets the player quit.
  void ShowAntiAddicWindow();
  // The request to sign in.
  void ShowAntiAddicLoginWindow();
  // The player's answer on a panel: false quits, true signs in.
  void AuthenticatedOptionSelctedWindow(bool flag);

  // Whether the player may pay productPrice now; says why not in the log.
  bool CheckPay(std::int32_t productPrice);
  // Adds a payment to this month's total of the player's account and stores the record.
  void SetAuthentiPrice(std::int32_t productPrice);
  // Reads this month's stored spending into dicAuthentiPrice.
  void GetAuthentiPrice();
  // The stored record: a JSON object of account id → month total. Anything else reads as no
  // spending, with a log line.
  static std::map<std::string, PayAuthentiPrice> getObjectByJson(std::string_view jsonString);

  bool isOpen() const noexcept { return _isOpen; }
  AuthenticatedType authenticatedType() const noexcept { return _authenticatedType; }

  engine::Ref<Game> game;
  std::map<std::string, PayAuthentiPrice> dicAuthentiPrice;
  bool isInitialize = false;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // One second of allowance off the stored remainder each time a second of frames has gathered;
  // what a frame brings beyond the second is dropped.
  void CheckTimer();
  // The stored form of dicAuthentiPrice.
  std::string ToJson() const;

  std::string _loginTag;
  std::string _authenticatedAgain;
  bool _isOpen = false;
  float _authenticatedTime = 0.0f;
  float _timer = 0.0f;
  AuthenticatedType _authenticatedType = AuthenticatedType::AuthenticatedSucceed;
  std::int32_t _age = 0;
  std::string _openId;
  std::string _tempLoginTag;
  MulticastEvent<bool>::Token loginSucceeded_ = 0;
  MulticastEvent<const Authenticating&>::Token authenticatedFinished_ = 0;
};
