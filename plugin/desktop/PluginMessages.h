#pragma once

#include <string_view>

namespace plugin {

// The plugin's way back into the game: one-text messages to the scene object "UnityHelper",
// posted through the engine's bridge and delivered as the next frame begins, in the order sent.
//
// With `malformed` set every message is sent instead with a text the game cannot read as a
// boolean or as any of its records, taking in turn: an empty text, a word, a lone number, a
// record whose numbers and booleans are words, a text of several thousand characters and a text
// that is not UTF-8.
class PluginMessages {
 public:
  static constexpr std::string_view kReceiver = "UnityHelper";

  explicit PluginMessages(bool malformed) : malformed_(malformed) {}

  // "true" or "false".
  void SendBool(std::string_view method, bool value);
  // A record of comma-separated fields, or any other text.
  void Send(std::string_view method, std::string_view text);

 private:
  bool malformed_;
  int malformedSent_ = 0;
};

}  // namespace plugin
