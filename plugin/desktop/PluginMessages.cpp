/*
 * Posts texts to the receiver object, replacing each with the next from a fixed list when
 * malformed messages are asked for.
 */
#include "desktop/PluginMessages.h"

#include <array>
#include <string>

#include "engine/platform/JavaBridge.h"

namespace plugin {

namespace {

constexpr std::size_t kLongText = 6000;

const std::array<std::string, 6>& MalformedTexts() {
  static const std::array<std::string, 6> texts{
      "",
      "maybe",
      "30",
      "age,account,type,price,count,kind,reason",
      std::string(kLongText, '7'),
      "\xC3\x28,\xFF\xFE,\x80",
  };
  return texts;
}

}  // namespace

void PluginMessages::SendBool(std::string_view method, bool value) {
  Send(method, value ? "true" : "false");
}

void PluginMessages::Send(std::string_view method, std::string_view text) {
  if (malformed_) {
    const auto& texts = MalformedTexts();
    // One counter serves all methods, so the seventh message takes index 6 % 6 = 0 again. The
    // texts are static, so the view stays valid.
    text = texts[static_cast<std::size_t>(malformedSent_++) % texts.size()];
  }
  engine::JavaBridge::PostMessage(kReceiver, method, text);
}

}  // namespace plugin
