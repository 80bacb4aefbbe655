#pragma once

#include <string_view>

namespace engine {

// Messages by name with one text, as the platform delivers them from outside (the native plugin)
// or from game code: queued, and delivered at the start of the next frame to every behaviour of
// the named active object that registered a receiver under the method name. An unknown object or
// method is logged once per message and otherwise ignored.
class MessageQueue {
 public:
  static void Send(std::string_view objectName, std::string_view method, std::string_view text);
  // The loop's delivery pass; messages sent during it wait for the next frame.
  static void Deliver();
  static void Clear() noexcept;
  static int pendingCount() noexcept;
};

inline void SendMessage(std::string_view objectName, std::string_view method,
                        std::string_view text) {
  MessageQueue::Send(objectName, method, text);
}

}  // namespace engine
