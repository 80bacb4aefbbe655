// Delivers an arbitrary text as each of the plugin's messages to the receiver and checks what it
// raised against an independent reading of the text.
// Input: one byte choosing the message (and, by its top bit, the debug switch), then the text.
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "services/native/TavroLogger.h"
#include "services/native/UnityHelper.h"

namespace {

// One plugin message and the event it should raise. At most one of the two pointers is set, and
// which one it is tells how the payload is checked; with both null the message raises nothing and
// switches the debug flag instead.
struct Message {
  std::string_view method;
  MulticastEvent<bool>* flag;
  MulticastEvent<const std::string&>* text;
};

// The position in this table is what the first input byte selects, so reordering or inserting
// entries changes the meaning of inputs already kept in a corpus.
const std::array<Message, 13> kMessages = {{
    {"Unity_BannerClickFinshedAdsCallBack", &UnityHelper::AdBannerClickFinshed, nullptr},
    {"Unity_InterstitialFinishedAdsCallBack", &UnityHelper::AdInterstitialFinished, nullptr},
    {"Unity_RewardVideoFinishedAdsCallBack", &UnityHelper::AdRewardVideoFinished, nullptr},
    {"Unity_RewardVideoCloseFinishedAdsCallBack", &UnityHelper::AdRewardVideoCloseFinished,
     nullptr},
    {"Unity_PurchaseInitializedCallBack", &UnityHelper::UnityPurchaseInitialized, nullptr},
    {"Unity_SocialNetworkingSignInCallBack", &UnityHelper::UnitySocialInitialized, nullptr},
    {"Unity_PermissionsRequestCallback", &UnityHelper::UnityPermissionsRequestFinished, nullptr},
    {"Unity_PurchaseSucceededCallBack", nullptr, &UnityHelper::UnityPurchaseSucceeded},
    {"Unity_PurchaseFailedCallBack", nullptr, &UnityHelper::UnityPurchaseFailed},
    {"Unity_PurchaseConvertCallBack", nullptr, &UnityHelper::UnityPurchaseConvertFinished},
    {"Unity_PurchasePayDtailSuccededCallback", nullptr,
     &UnityHelper::UnityPurchasePayDtailSucceded},
    {"Unity_AuthenticatedCallBack", nullptr, &UnityHelper::UnitySocialAuthenticatedFinished},
    {"Unity_SetDebugCallBack", nullptr, nullptr},
}};

// The reading the receiver must agree with: the text between its first and last non-blank
// characters, compared without regard to letter case.
std::optional<bool> Expected(std::string_view text) {
  constexpr std::string_view kBlank = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  // A non-blank character exists by now, so this search cannot fail. For " TRUE\n", first is 1 and
  // last is 4, which leaves the four letters "TRUE".
  const std::size_t last = text.find_last_not_of(kBlank);
  std::string word;
  for (const char c : text.substr(first, last - first + 1)) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, and
    // arbitrary bytes may be negative as char.
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (word == "true") {
    return true;
  }
  if (word == "false") {
    return false;
  }
  return std::nullopt;
}

// What the log sink and the event listeners saw during the current input. They outlive a single
// run, so each run clears them before it delivers its message.
int errors = 0;
int raised = 0;
std::optional<bool> lastFlag;
std::string lastText;

// Creates the receiver on the first call and keeps it for the whole process. The listeners are
// added only once, since a second set would raise the count to two for one message. Logging stays
// on here because the logged errors are part of what is checked.
UnityHelper& Receiver() {
  static UnityHelper& helper = [] {
    engine::Log::SetEnabled(true);
    engine::Log::SetSink([](engine::LogLevel level, std::string_view) {
      errors += level == engine::LogLevel::Error ? 1 : 0;
    });
    for (const Message& message : kMessages) {
      if (message.flag != nullptr) {
        message.flag->Add([](bool value) {
          ++raised;
          lastFlag = value;
        });
      } else if (message.text != nullptr) {
        message.text->Add([](const std::string& value) {
          ++raised;
          lastText = value;
        });
      }
    }
    // Without std::ref the lambda would return the component by value, and the static reference
    // could not bind to the one in the scene.
    return std::ref(engine::Scene::current()
                        .CreateGameObject(std::string(UnityHelper::kObjectName))
                        .AddComponent<UnityHelper>());
  }();
  return helper;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  UnityHelper& helper = Receiver();
  // The low seven bits wrap around the 13 messages: 0x8E gives 14 % 13 = 1, the interstitial
  // message, with debug on from the top bit.
  const Message& message = kMessages[(data[0] & 0x7F) % kMessages.size()];
  const bool debug = (data[0] & 0x80) != 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Set before the counters are cleared, so nothing logged by the switch itself counts against the
  // message.
  TavroLogger::SetDebug(debug);
  errors = 0;
  raised = 0;
  lastFlag.reset();
  lastText.clear();

  if (!helper.ReceiveMessage(message.method, text)) {
    std::abort();
  }
  const std::optional<bool> expected = Expected(text);
  // With debug on, one extra error line is expected for each message except the one that sets the
  // switch.
  const int debugLines = debug && message.method != "Unity_SetDebugCallBack" ? 1 : 0;
  if (message.text != nullptr) {
    // Text messages must arrive exactly once and unchanged, blanks included.
    if (raised != 1 || lastText != text || errors != debugLines) {
      std::abort();
    }
  } else if (message.flag != nullptr) {
    // A readable flag raises its event once. An unreadable one raises nothing and logs one more
    // error: "yes" with debug on must give no event and two errors.
    const bool agrees = expected ? raised == 1 && lastFlag == expected && errors == debugLines
                                 : raised == 0 && errors == debugLines + 1;
    if (!agrees) {
      std::abort();
    }
  } else if (TavroLogger::GetDebug() != expected.value_or(debug) || errors != (expected ? 0 : 1)) {
    // The switch must take the value read, or keep its earlier one and log a single error when the
    // text is unreadable.
    std::abort();
  }
  return 0;
}
