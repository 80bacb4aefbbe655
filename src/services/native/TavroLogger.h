#pragma once

#include <exception>
#include <string_view>

namespace engine {
class Object;
}

// The kit's debug log over the engine's log, silent until the debug switch is on (the plugin
// turns it on through its "Unity_SetDebugCallBack" message). Lines are TAG followed directly by
// the text. The forms with an object take it as the line's context, as the platform's log does;
// the engine's log has no context channel, so the line is the same either way.
class TavroLogger {
 public:
  // Ends with the full-width colon U+FF1A.
  static constexpr std::string_view TAG = "Tavro Logger \xEF\xBC\x9A";

  static bool GetDebug() noexcept { return debug_; }
  static void SetDebug(bool bValue) noexcept { debug_ = bValue; }

  static void Log(std::string_view info, const engine::Object* obj = nullptr);
  static void LogWarning(std::string_view info, const engine::Object* obj = nullptr);
  static void LogError(std::string_view info, const engine::Object* obj = nullptr);
  // The exception's text goes to the engine's exception log as it is, without TAG.
  static void LogException(const std::exception& info, const engine::Object* obj = nullptr);

 private:
  static inline bool debug_ = false;
};
